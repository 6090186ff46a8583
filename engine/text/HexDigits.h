#pragma once

#include <array>
#include <cstdint>

namespace brontel {

// The one rule for hexadecimal digits: written in upper case, read in either case.
namespace HexDigits {

inline constexpr char kUpper[] = "0123456789ABCDEF";
// What valueOf gives for a byte that is no hex digit; above 15, so that (a | b) < 16 tells that
// both of two bytes are digits.
inline constexpr std::uint8_t kNoDigit = 0xFF;

inline constexpr auto kValues = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNoDigit);
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  return table;
}();

// The digit's value, or kNoDigit.
constexpr std::uint8_t valueOf(unsigned char c) { return kValues[c]; }
constexpr std::uint8_t valueOf(char c) { return kValues[static_cast<unsigned char>(c)]; }

}  // namespace HexDigits

}  // namespace brontel
