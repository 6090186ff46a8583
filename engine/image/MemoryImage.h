#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace brontel {

// The bytes a flash image gives, by address: runs of consecutive bytes, as Intel HEX, S-record
// and raw images hold them.
class MemoryImage {
 public:
  // Adds bytes at an address; false, with nothing added, where they overlap bytes already there.
  bool add(std::uint64_t address, std::span<const std::uint8_t> bytes);
  // A whole image, as a raw file is, in place of anything added: its bytes stay the caller's
  // while this lives. False where they would run past the last address.
  bool view(std::uint64_t address, std::span<const std::uint8_t> bytes);
  // The bytes of [address, address + size) where the image holds every one of them.
  std::optional<std::span<const std::uint8_t>> read(std::uint64_t address,
                                                    std::uint64_t size) const;
  std::uint64_t byteCount() const noexcept { return count_; }

 private:
  std::map<std::uint64_t, std::vector<std::uint8_t>> runs_;  // by first address
  std::uint64_t count_ = 0;
  std::uint64_t viewAddress_ = 0;
  std::span<const std::uint8_t> view_;
};

}  // namespace brontel
