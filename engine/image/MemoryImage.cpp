/*
 * Collects bytes by address in ordered maps: covered_ marks what was added, and runs_ holds the
 * bytes, which kept_ may narrow. add() first tries a quick way that follow() prepares after each
 * slower add; on the slower way cover() refuses overlaps before hold() or holdKept() stores a
 * byte. view() drops all this for a caller's span, and read() answers from that span where it is
 * not empty.
 */
#include "image/MemoryImage.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace brontel {

MemoryImage::MemoryImage(std::vector<AddressRange> kept) {
  // Sorted and merged, so that a record finds its range by one search.
  std::sort(kept.begin(), kept.end(),
            [](const AddressRange& a, const AddressRange& b) { return a.first < b.first; });
  std::vector<AddressRange> merged;
  for (const AddressRange& range : kept) {
    if (range.size == 0) continue;
    // Clipped so that the end cannot wrap: 10 bytes from UINT64_MAX - 4 become 4.
    const std::uint64_t end = range.first + std::min(range.size, UINT64_MAX - range.first);
    // Ranges that only touch are joined too: 0x10 bytes at 0x100 and 0x10 at 0x110 become 0x20 at
    // 0x100.
    if (!merged.empty() && merged.back().first + merged.back().size >= range.first) {
      const std::uint64_t last = merged.back().first + merged.back().size;
      // The larger end, as a range may lie wholly inside the one before it.
      merged.back().size = std::max(last, end) - merged.back().first;
    } else {
      merged.push_back({range.first, end - range.first});
    }
  }
  // Set even when no range is left: then nothing is held, but additions are still counted and
  // checked.
  kept_ = std::move(merged);
}

MemoryImage::MemoryImage(MemoryImage&& other) noexcept { *this = std::move(other); }

MemoryImage& MemoryImage::operator=(MemoryImage&& other) noexcept {
  covered_ = std::move(other.covered_);
  runs_ = std::move(other.runs_);
  kept_ = std::move(other.kept_);
  count_ = other.count_;
  viewAddress_ = other.viewAddress_;
  view_ = other.view_;
  // The places remembered were in the other's maps.
  lastCovered_ = covered_.end();
  lastRun_ = runs_.end();
  // No record is smaller than a room of 0, so the next add() takes the slower way and follow()
  // sets streamRun_ afresh.
  streamRoom_ = 0;
  other.streamRoom_ = 0;
  other.lastCovered_ = other.covered_.end();
  other.lastRun_ = other.runs_.end();
  return *this;
}

bool MemoryImage::cover(std::uint64_t address, std::uint64_t end) {
  if (lastCovered_ != covered_.end() && lastCovered_->second == address) {
    // The usual case, first: the record follows the one before.
    const auto next = std::next(lastCovered_);
    if (next != covered_.end() && next->first < end) return false;
    lastCovered_->second = end;
    if (next != covered_.end() && next->first == end) {
      lastCovered_->second = next->second;
      covered_.erase(next);
    }
    return true;
  }
  // Covers never overlap, so only the first that begins at or after `address` and the one before
  // it can clash. Both are tested before any change, so a refusal leaves the map as it was.
  auto next = covered_.lower_bound(address);
  if (next != covered_.end() && next->first < end) return false;
  if (next != covered_.begin() && std::prev(next)->second > address) return false;
  auto here = next != covered_.begin() && std::prev(next)->second == address
                  ? std::prev(next)
                  : covered_.emplace_hint(next, address, address);
  here->second = end;
  // Touching covers become one. With 0x100 to 0x110 and 0x120 to 0x130 marked, adding 0x110 to
  // 0x120 extends the first and then takes in the second, leaving 0x100 to 0x130.
  if (next != covered_.end() && next->first == end) {
    here->second = next->second;
    covered_.erase(next);
  }
  // Set in any case, since the entry just erased may be the one remembered.
  lastCovered_ = here;
  return true;
}

bool MemoryImage::add(std::uint64_t address, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  // Strictly less: a record that fills the room exactly reaches the next cover or the edge of a
  // kept range, where the slower way must join or switch runs. With a room of 16, 15 bytes go this
  // way and 16 do not.
  if (address == streamEnd_ && bytes.size() < streamRoom_) {
    // The usual case: the record follows the one before, inside what that one began.
    streamEnd_ += bytes.size();
    streamRoom_ -= bytes.size();
    lastCovered_->second = streamEnd_;
    if (streamRun_ != nullptr) streamRun_->insert(streamRun_->end(), bytes.begin(), bytes.end());
    count_ += bytes.size();
    return true;
  }
  // The end must be an address itself: records of 16- to 32-bit addresses end far below.
  if (bytes.size() > UINT64_MAX - address) return false;
  const std::uint64_t end = address + bytes.size();
  if (!cover(address, end)) return false;
  count_ += bytes.size();
  if (kept_) {
    holdKept(address, bytes);
  } else {
    hold(address, bytes, bytes.size());
  }
  follow();
  return true;
}

void MemoryImage::follow() {
  // No room until the place is known to be good, so each early return below leaves the next record
  // to the slower way.
  streamRoom_ = 0;
  streamRun_ = nullptr;
  const std::uint64_t end = lastCovered_->second;
  const auto nextCover = std::next(lastCovered_);
  std::uint64_t limit = nextCover == covered_.end() ? UINT64_MAX : nextCover->first;
  const bool heldUpToEnd =
      lastRun_ != runs_.end() && lastRun_->first + lastRun_->second.size() == end;
  if (kept_) {
    const std::vector<AddressRange>& kept = *kept_;
    const auto after = kept.begin() + static_cast<std::ptrdiff_t>(firstKeptAfter(end));
    if (after != kept.end()) limit = std::min(limit, after->first);
    if (after != kept.begin()) {
      const AddressRange& range = *std::prev(after);
      // A kept range that begins exactly at `end` has no run yet, so the next record must go
      // through hold(), which opens one. In a gap streamRun_ stays null and bytes are only
      // counted: with ranges of 0x20 at 0x100 and at 0x200, an end of 0x150 gives a room of up to
      // 0xB0.
      if (end - range.first < range.size) {
        // Inside a kept range: the bytes go on into the run that ends here.
        if (!heldUpToEnd || range.first == end) return;
        limit = std::min(limit, range.first + range.size);
        // Map nodes stay in place, so the pointer survives the vector's growth. Only the slower
        // way of add() or view() erases runs, and both reset the quick way.
        streamRun_ = &lastRun_->second;
      }
    }
  } else {
    if (!heldUpToEnd) return;
    streamRun_ = &lastRun_->second;
  }
  streamEnd_ = end;
  streamRoom_ = limit - end;
}

std::size_t MemoryImage::firstKeptAfter(std::uint64_t address) const {
  const std::vector<AddressRange>& kept = *kept_;
  return static_cast<std::size_t>(
      std::upper_bound(kept.begin(), kept.end(), address,
                       [](std::uint64_t a, const AddressRange& r) { return a < r.first; }) -
      kept.begin());
}

void MemoryImage::holdKept(std::uint64_t address, std::span<const std::uint8_t> bytes) {
  const std::vector<AddressRange>& kept = *kept_;
  const std::uint64_t last = address + (bytes.size() - 1);
  // From the last range that begins at or before the record on: the quick way of add() takes
  // the records inside one range or gap, so this runs only where one ends.
  const std::size_t after = firstKeptAfter(address);
  for (std::size_t i = after == 0 ? 0 : after - 1; i < kept.size() && kept[i].first <= last; ++i) {
    const AddressRange& range = kept[i];
    const std::uint64_t rangeLast = range.first + (range.size - 1);
    if (rangeLast < address) continue;
    // Cuts out the part inside this range. With 0x10 bytes kept at 0x100 and at 0x120, a record of
    // 0x20 bytes at 0x108 gives its first 8 bytes to one and the 8 from offset 0x18 to the other.
    const std::uint64_t from = std::max(address, range.first);
    const std::uint64_t to = std::min(last, rangeLast);
    hold(from, bytes.subspan(from - address, to - from + 1), rangeLast - from + 1);
  }
}

// `room`: how many bytes from `address` on may follow, which a new run makes room for at once.
void MemoryImage::hold(std::uint64_t address, std::span<const std::uint8_t> bytes,
                       std::uint64_t room) {
  if (lastRun_ == runs_.end() || lastRun_->first + lastRun_->second.size() != address) {
    auto next = runs_.lower_bound(address);
    if (next != runs_.begin() &&
        std::prev(next)->first + std::prev(next)->second.size() == address) {
      lastRun_ = std::prev(next);
    } else {
      lastRun_ = runs_.emplace_hint(next, address, std::vector<std::uint8_t>());
      // Capped at 1 GiB, so that a huge kept range does not claim its whole size up front.
      lastRun_->second.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(room, 1u << 30)));
    }
  }
  std::vector<std::uint8_t>& run = lastRun_->second;
  run.insert(run.end(), bytes.begin(), bytes.end());
  // read() looks in a single run, so runs that now touch must become one, or a read across the
  // seam would find nothing.
  const auto next = std::next(lastRun_);
  if (next != runs_.end() && next->first == lastRun_->first + run.size()) {
    run.insert(run.end(), next->second.begin(), next->second.end());
    runs_.erase(next);
  }
}

bool MemoryImage::view(std::uint64_t address, std::span<const std::uint8_t> bytes) {
  // The last byte's address must fit, not the end after it, so one byte at UINT64_MAX passes here
  // though add() refuses it. Tested before anything is cleared.
  if (!bytes.empty() && bytes.size() - 1 > UINT64_MAX - address) return false;
  runs_.clear();
  covered_.clear();
  lastRun_ = runs_.end();
  lastCovered_ = covered_.end();
  streamRoom_ = 0;
  count_ = bytes.size();
  viewAddress_ = address;
  view_ = bytes;
  return true;
}

std::optional<std::span<const std::uint8_t>> MemoryImage::read(std::uint64_t address,
                                                               std::uint64_t size) const {
  if (!view_.empty()) {
    // Compared by subtraction, as address + size could wrap. For 0x10 bytes at 0x100, a read of 4
    // at 0x10C succeeds, one of 5 does not, and one of 0 at 0x110 gives an empty span.
    if (address < viewAddress_ || address - viewAddress_ > view_.size() ||
        size > view_.size() - (address - viewAddress_))
      return std::nullopt;
    return view_.subspan(static_cast<std::size_t>(address - viewAddress_),
                         static_cast<std::size_t>(size));
  }
  auto after = runs_.upper_bound(address);
  if (after == runs_.begin()) return std::nullopt;
  const auto& [start, bytes] = *std::prev(after);
  const std::uint64_t offset = address - start;
  if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
  // Points into the run itself, so a later add() that grows or joins it can leave the span
  // dangling.
  return std::span<const std::uint8_t>(bytes).subspan(offset, size);
}

}  // namespace brontel
