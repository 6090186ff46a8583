#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace brontel {

// The CRC-32 of zlib's crc32() (reflected polynomial 0xEDB88320, initial value and final XOR
// 0xFFFFFFFF), fed piece by piece: the check value that a header gives the firmware.
class Crc32 {
 public:
  void add(std::span<const std::uint8_t> bytes) noexcept;
  std::uint32_t value() const noexcept { return ~state_; }
  // "0x1234ABCDu": as the C text writes it.
  static std::string literal(std::uint32_t value);

 private:
  std::uint32_t state_ = 0xFFFFFFFFu;
};

}  // namespace brontel
