#pragma once

#include <cstddef>
#include <cstdint>

#include "ctext/CTextLayout.h"

namespace brontel {

// Bytes as the hex text of the C forms, many at a time: the rows "0xAB,...," of 16 entries and
// the string lines of "\xAB" escapes. Where the processor has SSSE3 the fast forms take 16 bytes
// a step; the plain forms beside them say what the fast ones must write.
namespace HexText {

inline constexpr std::size_t kRowBytes = CTextLayout::kRowEntries;
inline constexpr std::size_t kRowChars = kRowBytes * CTextLayout::kEntryChars;  // 80
inline constexpr std::size_t kRowLineChars = kRowChars + CTextLayout::kLineEnd.size();
inline constexpr std::size_t kEscapeChars = CTextLayout::kEscapeChars;
static_assert(kRowBytes == 16, "the fast forms take 16 bytes a step");

// `rows` full rows of 16 bytes, each followed by the line end: kRowLineChars a row at `at`.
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

// `pairs` pairs of hex digits in either case, as the records of flash images hold them: their
// bytes to `out`, and the bytes added up modulo 256 to `sum`, as the records' checksums are
// made; false where a character is no hex digit.
bool takeDigits(const char* text, std::size_t pairs, std::uint8_t* out, std::uint8_t& sum);
bool takeDigitsPlain(const char* text, std::size_t pairs, std::uint8_t* out, std::uint8_t& sum);

// The whole lines at the start of `text` that are full rows ended by CR LF or LF, at most
// `rows` of them: their bytes to `out`, 16 a row; returns how many, and the characters taken.
std::size_t takeRowLines(const char* text, std::size_t size, std::uint8_t* out, std::size_t rows,
                         std::size_t& consumed);
std::size_t takeRowLinesPlain(const char* text, std::size_t size, std::uint8_t* out,
                              std::size_t rows, std::size_t& consumed);

// The whole lines at the start of `text` that are full lines of a string table, '"', the
// escapes of 64 bytes and '"', ended by CR LF or LF, at most `lines` of them: their bytes to
// `out`, 64 a line; returns how many, and the characters taken.
std::size_t takeStringLines(const char* text, std::size_t size, std::uint8_t* out,
                            std::size_t lines, std::size_t& consumed);
std::size_t takeStringLinesPlain(const char* text, std::size_t size, std::uint8_t* out,
                                 std::size_t lines, std::size_t& consumed);

// The loop of takeStringLines around a reader of 16 escapes.
template <typename TakeEscapes>
std::size_t takeStringLinesWith(const char* text, std::size_t size, std::uint8_t* out,
                                std::size_t lines, std::size_t& consumed, TakeEscapes takeEscapes) {
  using CTextLayout::kQuote;
  constexpr std::size_t kLineBytes = CTextLayout::kStringLineBytes;
  constexpr std::size_t kBody = kLineBytes * kEscapeChars;
  std::size_t at = 0, taken = 0;
  while (taken < lines && size - at > kBody + 2 && text[at] == kQuote &&
         text[at + 1 + kBody] == kQuote) {
    const std::size_t after = at + kBody + 2;
    const std::size_t end = CTextLayout::lineEndAt(text + after, size - after);
    if (end == 0) break;
    const std::size_t length = kBody + 2 + end;
    std::uint8_t* bytes = out + taken * kLineBytes;
    bool whole = true;
    for (std::size_t step = 0; whole && step < kLineBytes; step += kRowBytes)
      whole = takeEscapes(text + at + 1 + step * kEscapeChars, bytes + step);
    if (!whole) break;
    at += length;
    ++taken;
  }
  consumed = at;
  return taken;
}

// The loop of takeRowLines around a reader of one row.
template <typename TakeRow>
std::size_t takeRowLinesWith(const char* text, std::size_t size, std::uint8_t* out,
                             std::size_t rows, std::size_t& consumed, TakeRow takeRow) {
  std::size_t at = 0, taken = 0;
  // A row begins with the entry's "0x", its "x" in either case.
  while (taken < rows && size - at > kRowChars && text[at] == CTextLayout::kEntry[0] &&
         (text[at + 1] | 0x20) == CTextLayout::kEntry[1]) {
    const std::size_t end = CTextLayout::lineEndAt(text + at + kRowChars, size - at - kRowChars);
    if (end == 0) break;
    const std::size_t length = kRowChars + end;
    if (!takeRow(text + at, out + taken * kRowBytes)) break;
    at += length;
    ++taken;
  }
  consumed = at;
  return taken;
}

}  // namespace HexText

}  // namespace brontel
