#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brontel::testing {

// The byte-literal rules read one byte at a time, written as plainly as possible to serve as a
// model for the real scanner.
inline std::vector<std::uint8_t> naiveScan(const std::string& text) {
  auto digit = [](unsigned char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::vector<std::uint8_t> found;
  std::size_t position = 0;
  const std::size_t size = text.size();
  while (position < size) {
    if (text[position++] != '0') continue;
    if (position >= size) break;
    const char x = text[position++];
    if (x != 'x' && x != 'X') continue;
    if (position >= size) break;
    const int high = digit(static_cast<unsigned char>(text[position++]));
    if (position >= size) break;
    const int low = digit(static_cast<unsigned char>(text[position++]));
    if (high < 0 || low < 0) continue;
    found.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return found;
}

}  // namespace brontel::testing
