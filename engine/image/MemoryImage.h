#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace brontel {

// Addresses [first, first + size).
struct AddressRange {
  std::uint64_t first = 0, size = 0;
};

// The bytes a flash image gives, by address: runs of consecutive bytes, as Intel HEX, S-record
// and raw images hold them.
class MemoryImage {
 public:
  // Holds every byte added.
  MemoryImage() = default;
  // Holds only the bytes within `kept`, as a check needs those of its tables alone; every other
  // byte added is still counted and checked for overlaps, but not held.
  explicit MemoryImage(std::vector<AddressRange> kept);
  // Moved whole; never copied, as it remembers places in its own maps.
  MemoryImage(MemoryImage&& other) noexcept;
  MemoryImage& operator=(MemoryImage&& other) noexcept;
  MemoryImage(const MemoryImage&) = delete;
  MemoryImage& operator=(const MemoryImage&) = delete;

  // Adds bytes at an address; false, with nothing added, where they overlap bytes already there
  // or would end past the last address.
  bool add(std::uint64_t address, std::span<const std::uint8_t> bytes);
  // A whole image, as a raw file is, in place of anything added: its bytes stay the caller's
  // while this lives. False where they would run past the last address.
  bool view(std::uint64_t address, std::span<const std::uint8_t> bytes);
  // The bytes of [address, address + size) where the image holds every one of them.
  std::optional<std::span<const std::uint8_t>> read(std::uint64_t address,
                                                    std::uint64_t size) const;
  std::uint64_t byteCount() const noexcept { return count_; }

 private:
  using Covered = std::map<std::uint64_t, std::uint64_t>;
  using Runs = std::map<std::uint64_t, std::vector<std::uint8_t>>;
  // Marks [address, end) as added; false where it overlaps what is.
  bool cover(std::uint64_t address, std::uint64_t end);
  void holdKept(std::uint64_t address, std::span<const std::uint8_t> bytes);
  // The index of the first kept range that begins after `address`.
  std::size_t firstKeptAfter(std::uint64_t address) const;
  void hold(std::uint64_t address, std::span<const std::uint8_t> bytes, std::uint64_t room);
  // How far bytes that follow the last ones may go on the quick way: within the same cover, the
  // same kept range or gap between ranges, and the same run.
  void follow();

  Covered covered_;  // first address to end, of every byte added
  Runs runs_;        // the bytes held, by first address
  // Where the last record went: each record usually follows the one before.
  Covered::iterator lastCovered_ = covered_.end();
  Runs::iterator lastRun_ = runs_.end();
  std::optional<std::vector<AddressRange>> kept_;  // sorted by address, none overlapping
  // The quick way: bytes at streamEnd_, fewer than streamRoom_, extend the last cover and, where
  // held, streamRun_.
  std::uint64_t streamEnd_ = 0, streamRoom_ = 0;
  std::vector<std::uint8_t>* streamRun_ = nullptr;
  std::uint64_t count_ = 0;
  std::uint64_t viewAddress_ = 0;
  std::span<const std::uint8_t> view_;
};

}  // namespace brontel
