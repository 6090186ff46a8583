#pragma once

#include <cstddef>
#include <cstdint>

namespace brontel {

// Bytes as the hex text of the C forms, many at a time: the rows "0xAB,...," of 16 entries and
// the string lines of "\xAB" escapes. Where the processor has SSSE3 the fast forms take 16 bytes
// a step; the plain forms beside them say what the fast ones must write.
namespace HexText {

inline constexpr std::size_t kRowBytes = 16;
inline constexpr std::size_t kRowChars = 80;      // 16 entries "0xAB,"
inline constexpr std::size_t kRowLineChars = 82;  // and CR LF
inline constexpr std::size_t kEscapeChars = 4;    // "\xAB"

// `rows` full rows of 16 bytes, each followed by CR LF: 82 characters a row at `at`.
void putRows(char* at, const std::uint8_t* bytes, std::size_t rows);
// The escapes of `count` bytes, a multiple of 16: 4 characters a byte at `at`.
void putEscapes(char* at, const std::uint8_t* bytes, std::size_t count);

void putRowsPlain(char* at, const std::uint8_t* bytes, std::size_t rows);
void putEscapesPlain(char* at, const std::uint8_t* bytes, std::size_t count);

// The other way, 16 entries at a time: true where `text` holds exactly 16 of them, whose bytes
// then go to `out`. A row is 80 characters "0xAB," ("0X" too, digits in either case, as the
// byte-literal rule reads them); escapes are 64 characters "\xAB", digits in either case.
bool takeRow(const char* text, std::uint8_t* out);
bool takeEscapes(const char* text, std::uint8_t* out);

bool takeRowPlain(const char* text, std::uint8_t* out);
bool takeEscapesPlain(const char* text, std::uint8_t* out);

}  // namespace HexText

}  // namespace brontel
