/*
 * Folds bytes into a running CRC, one table lookup each, so a range may be added in pieces, in
 * order.
 */
#include "remote/GdbCrc.h"

#include <array>

namespace brontel {

namespace {

// Entry N is what eight shifts make of N in the top byte; entry 1 is 0x04C11DB7.
constexpr auto kTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    table[byte] = crc;
  }
  return table;
}();

}  // namespace

void GdbCrc::add(std::span<const std::uint8_t> bytes) noexcept {
  std::uint32_t crc = state_;
  for (const std::uint8_t byte : bytes) crc = (crc << 8) ^ kTable[((crc >> 24) ^ byte) & 0xFFu];
  state_ = crc;
}

}  // namespace brontel
