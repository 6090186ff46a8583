/*
 * Keeps a running CRC-32 over bytes given in pieces and formats a value as a C literal. The tables
 * are built at compile time and shared by all objects, while state_ alone carries over between
 * calls of add. How the input is split therefore does not change the result.
 */
#include "ctext/Crc32.h"

#include <array>

#include "text/HexDigits.h"

namespace brontel {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;
constexpr std::size_t kSlices = 8;

// Slicing by eight: table k gives the CRC of a byte followed by k zero bytes, so that eight
// bytes take eight look-ups and no dependency from one byte to the next.
constexpr std::array<std::array<std::uint32_t, 256>, kSlices> makeTables() {
  std::array<std::array<std::uint32_t, 256>, kSlices> tables{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) != 0 ? kPolynomial : 0u);
    tables[0][byte] = crc;
  }
  // Each table pushes the one before through one more zero byte, so table 0 must be complete
  // first.
  for (std::size_t k = 1; k < kSlices; ++k)
    for (std::size_t byte = 0; byte < 256; ++byte)
      tables[k][byte] = (tables[k - 1][byte] >> 8) ^ tables[0][tables[k - 1][byte] & 0xFFu];
  return tables;
}

constexpr auto kTables = makeTables();

std::uint32_t littleEndianWord(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

void Crc32::add(std::span<const std::uint8_t> bytes) noexcept {
  std::uint32_t crc = state_;
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= kSlices; left -= kSlices, p += kSlices) {
    // The state is four bytes wide and so enters only the first word. The first byte has seven
    // after it, hence table 7.
    const std::uint32_t low = littleEndianWord(p) ^ crc;
    const std::uint32_t high = littleEndianWord(p + 4);
    crc = kTables[7][low & 0xFFu] ^ kTables[6][(low >> 8) & 0xFFu] ^
          kTables[5][(low >> 16) & 0xFFu] ^ kTables[4][low >> 24] ^ kTables[3][high & 0xFFu] ^
          kTables[2][(high >> 8) & 0xFFu] ^ kTables[1][(high >> 16) & 0xFFu] ^
          kTables[0][high >> 24];
  }
  // The last 0 to 7 bytes: 13 bytes take one step of eight and five here.
  for (; left > 0; --left, ++p) crc = (crc >> 8) ^ kTables[0][(crc ^ *p) & 0xFFu];
  state_ = crc;
}

std::string Crc32::literal(std::uint32_t value) {
  std::string text = "0x00000000u";
  // Fills from the right, lowest digit at index 9, so leading zeros stay.
  for (std::size_t i = 0; i < 8; ++i) text[9 - i] = HexDigits::kUpper[(value >> (4 * i)) & 15u];
  return text;
}

}  // namespace brontel
