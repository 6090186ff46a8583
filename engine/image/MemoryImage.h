#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "stream/BytesRead.h"

namespace brontel {

// Addresses [first, first + size).
struct AddressRange {
  std::uint64_t first = 0, size = 0;
};

// Of ranges sorted by first address, whether each shares an address with another: it begins
// before the furthest end of those before it, or the next begins before it ends. A range whose
// end would pass the last address counts as sharing.
std::vector<bool> sharingAddresses(std::span<const AddressRange> sorted);

// Where two blocks of one size first differ. memcmp compares at the machine's width; only a
// block that differs is searched byte by byte.
std::optional<std::size_t> firstDifference(std::span<const std::uint8_t> a,
                                           std::span<const std::uint8_t> b);

// What an image should hold from `first` on: its bytes are compared as they are added, and not
// held. `compared` is told of the expected bytes compared so far, in order, a large part at a
// time, so that their memory may go.
struct ExpectedBytes {
  std::uint64_t first = 0;
  std::span<const std::uint8_t> bytes;
  BytesRead compared;
};

// How the bytes added compared with ExpectedBytes.
struct BytesCompared {
  std::optional<std::uint64_t> differs;  // the first offset that differs, from `first`
  std::uint8_t held = 0, expected = 0;   // the image's byte there, and the expected one
};

// The bytes a flash image gives, by address: runs of consecutive bytes, as Intel HEX, S-record
// and raw images hold them.
class MemoryImage {
 public:
  // Holds every byte added.
  MemoryImage() = default;
  // Holds only the bytes within `kept`, as a check needs those of its tables alone; every other
  // byte added is still counted and checked for overlaps, but not held. The bytes within an
  // `expected` range are compared instead, so that a check holds nothing of a large table; an
  // expected range that overlaps another is held (within `kept`) and not compared.
  explicit MemoryImage(std::vector<AddressRange> kept, std::vector<ExpectedBytes> expected = {});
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
  // Whether bytes were added at every address of [address, address + size), held or not.
  bool added(std::uint64_t address, std::uint64_t size) const;
  // How the bytes added within expected range `index` (in the order given) compared; none
  // where that range was held instead.
  std::optional<BytesCompared> compared(std::size_t index) const;
  std::uint64_t byteCount() const noexcept { return count_; }

 private:
  using Covered = std::map<std::uint64_t, std::uint64_t>;
  using Runs = std::map<std::uint64_t, std::vector<std::uint8_t>>;
  static constexpr std::size_t kHeld = SIZE_MAX;
  // A part of the kept addresses: held, or compared with expected range `compared`.
  struct Kept : AddressRange {
    std::size_t compared = kHeld;
  };
  // An expected range and what its comparison found so far.
  struct Comparison {
    ExpectedBytes expected;
    std::size_t index = 0;  // in the order given
    BytesCompared result;
    std::uint64_t inOrder = 0, released = 0;  // compared from the start on, and told of
  };
  // The kept ranges, merged, then cut where expected ranges begin and end.
  static std::vector<Kept> keptParts(std::vector<AddressRange> kept,
                                     const std::vector<Comparison>& comparisons);
  void compare(Comparison& comparison, std::uint64_t address, std::span<const std::uint8_t> bytes);
  // Marks [address, end) as added; false where it overlaps what is.
  bool cover(std::uint64_t address, std::uint64_t end);
  void holdKept(std::uint64_t address, std::span<const std::uint8_t> bytes);
  // The index of the first kept range that begins after `address`.
  std::size_t firstKeptAfter(std::uint64_t address) const;
  void hold(std::uint64_t address, std::span<const std::uint8_t> bytes, std::uint64_t room);
  // How far bytes that follow the last ones may go on the quick way: within the same cover, the
  // same kept range or gap between ranges, and the same run.
  void follow();
  // The same within kept ranges: lowers `limit` to the kept range's end, and says where the
  // bytes go; false where they may not go the quick way.
  bool followKept(std::uint64_t end, bool heldUpToEnd, std::uint64_t& limit);

  Covered covered_;  // first address to end, of every byte added
  Runs runs_;        // the bytes held, by first address
  // Where the last record went: each record usually follows the one before.
  Covered::iterator lastCovered_ = covered_.end();
  Runs::iterator lastRun_ = runs_.end();
  std::optional<std::vector<Kept>> kept_;  // sorted by address, none overlapping
  std::vector<Comparison> comparisons_;    // by address, none overlapping
  std::vector<std::size_t> byIndex_;       // where each expected range given is, or kHeld
  // The quick way: bytes at streamEnd_, fewer than streamRoom_, extend the last cover and, where
  // held, streamRun_, or where compared, streamComparison_.
  std::uint64_t streamEnd_ = 0, streamRoom_ = 0;
  std::vector<std::uint8_t>* streamRun_ = nullptr;
  Comparison* streamComparison_ = nullptr;
  std::uint64_t count_ = 0;
  std::uint64_t viewAddress_ = 0;
  std::span<const std::uint8_t> view_;
};

}  // namespace brontel
