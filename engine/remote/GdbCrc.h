#pragma once

#include <cstdint>
#include <span>

namespace brontel {

// The CRC of the GDB remote protocol's qCRC packet, as GDB's documentation defines it:
// polynomial 0x04C11DB7, most significant bit first, initial value 0xFFFFFFFF, no final XOR.
// It is not zlib's CRC-32 of a header's NAME_CRC32.
class GdbCrc {
 public:
  void add(std::span<const std::uint8_t> bytes) noexcept;
  std::uint32_t value() const noexcept { return state_; }

 private:
  std::uint32_t state_ = 0xFFFFFFFFu;
};

}  // namespace brontel
