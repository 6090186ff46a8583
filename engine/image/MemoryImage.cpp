/*
 * Gathers flash bytes by address as records bring them, refuses a record that overlaps an earlier
 * one, and answers which addresses came and what they hold. add() enters a record in covered_,
 * then passes its bytes to a run in runs_, to a comparison against expected bytes, or, outside the
 * kept ranges, to neither. follow() then sets the stream fields, so that a record that continues
 * the last one skips all map searches. Those fields and the two remembered iterators point into
 * the containers, so code that replaces or clears them must reset these too. view() instead lays
 * the image over one block of the caller's bytes.
 */
#include "image/MemoryImage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace brontel {

// Needs `sorted` in order of first address. A range is marked when it runs past the last address,
// begins before the furthest end so far, or reaches into the next one. The furthest end is needed
// because an early range may span several: with 0-9, 2-3 and 6-7, the third clears the second but
// still lies in the first.
std::vector<bool> sharingAddresses(std::span<const AddressRange> sorted) {
  std::vector<bool> sharing(sorted.size());
  std::uint64_t furthest = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const AddressRange& range = sorted[i];
    const bool wraps = range.size > UINT64_MAX - range.first;
    const std::uint64_t end = wraps ? UINT64_MAX : range.first + range.size;
    sharing[i] = wraps || (i > 0 && range.first < furthest) ||
                 (i + 1 < sorted.size() && sorted[i + 1].first < end);
    furthest = std::max(furthest, end);
  }
  return sharing;
}

// `b` must be at least as long as `a`, as only the length of `a` is looked at. memcmp settles the
// equal case quickly, and the byte-by-byte search runs only where there is a difference to find.
std::optional<std::size_t> firstDifference(std::span<const std::uint8_t> a,
                                           std::span<const std::uint8_t> b) {
  if (std::memcmp(a.data(), b.data(), a.size()) == 0) return std::nullopt;
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
}

MemoryImage::MemoryImage(std::vector<AddressRange> kept, std::vector<ExpectedBytes> expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ExpectedBytes& range = expected[i];
    // An expected range that is empty or would run past the last address takes no part: its entry
    // in byIndex_ stays kHeld, so compared() gives nothing for it.
    if (range.bytes.empty() || range.bytes.size() > UINT64_MAX - range.first) continue;
    comparisons_.push_back({std::move(expected[i]), i, {}, 0, 0});
  }
  std::sort(comparisons_.begin(), comparisons_.end(), [](const Comparison& a, const Comparison& b) {
    return a.expected.first < b.expected.first;
  });
  // Ranges that overlap another are held, all of them: each byte is compared with one asset's.
  std::vector<AddressRange> ranges;
  for (const Comparison& comparison : comparisons_)
    ranges.push_back({comparison.expected.first, comparison.expected.bytes.size()});
  const std::vector<bool> sharing = sharingAddresses(ranges);
  std::vector<Comparison> apart;
  for (std::size_t i = 0; i < comparisons_.size(); ++i) {
    // Expected ranges are kept whether they are compared or held; keptParts() relies on this to
    // find each comparison inside a merged range.
    kept.push_back(ranges[i]);
    if (!sharing[i]) apart.push_back(std::move(comparisons_[i]));
  }
  comparisons_ = std::move(apart);
  // Maps the caller's index to the place in comparisons_, which sorting and dropping the
  // overlapping ranges have changed. It must therefore be filled after both.
  byIndex_.assign(expected.size(), kHeld);
  for (std::size_t at = 0; at < comparisons_.size(); ++at) byIndex_[comparisons_[at].index] = at;
  kept_ = keptParts(std::move(kept), comparisons_);
}

std::vector<MemoryImage::Kept> MemoryImage::keptParts(std::vector<AddressRange> kept,
                                                      const std::vector<Comparison>& comparisons) {
  // Sorted and merged, so that a record finds its range by one search.
  std::sort(kept.begin(), kept.end(),
            [](const AddressRange& a, const AddressRange& b) { return a.first < b.first; });
  std::vector<AddressRange> merged;
  for (const AddressRange& range : kept) {
    if (range.size == 0) continue;
    // The size is cut so that the end stays at or below the highest 64-bit value and the sums
    // below cannot wrap.
    const std::uint64_t end = range.first + std::min(range.size, UINT64_MAX - range.first);
    // Ranges that only touch are merged as well, so that between two merged ranges there is at
    // least one address that is not kept.
    if (!merged.empty() && merged.back().first + merged.back().size >= range.first) {
      const std::uint64_t last = merged.back().first + merged.back().size;
      merged.back().size = std::max(last, end) - merged.back().first;
    } else {
      merged.push_back({range.first, end - range.first});
    }
  }
  // Each expected range lies within one merged range: cut it out of that one.
  std::vector<Kept> parts;
  // `next` runs on across the merged ranges, as both lists are sorted. A merged range 100-199 with
  // a comparison of 30 bytes at 120 gives three parts: 100-119 held, 120-149 compared, 150-199
  // held.
  std::size_t next = 0;
  for (const AddressRange& range : merged) {
    std::uint64_t at = range.first;
    const std::uint64_t end = range.first + range.size;
    for (; next < comparisons.size() && comparisons[next].expected.first < end; ++next) {
      const std::uint64_t first = comparisons[next].expected.first;
      if (first > at) parts.push_back({{at, first - at}, kHeld});
      parts.push_back({{first, comparisons[next].expected.bytes.size()}, next});
      at = first + comparisons[next].expected.bytes.size();
    }
    if (at < end) parts.push_back({{at, end - at}, kHeld});
  }
  return parts;
}

MemoryImage::MemoryImage(MemoryImage&& other) noexcept { *this = std::move(other); }

MemoryImage& MemoryImage::operator=(MemoryImage&& other) noexcept {
  covered_ = std::move(other.covered_);
  runs_ = std::move(other.runs_);
  kept_ = std::move(other.kept_);
  comparisons_ = std::move(other.comparisons_);
  byIndex_ = std::move(other.byIndex_);
  count_ = other.count_;
  viewAddress_ = other.viewAddress_;
  view_ = other.view_;
  // The places remembered were in the other's maps.
  lastCovered_ = covered_.end();
  // An end iterator does not move along with a map, so both places are set to this object's own
  // end. With streamRoom_ at 0 the next add() takes the full way, and follow() sets the stream
  // anew.
  lastRun_ = runs_.end();
  streamRoom_ = 0;
  streamRun_ = nullptr;
  streamComparison_ = nullptr;
  other.streamRoom_ = 0;
  other.lastCovered_ = other.covered_.end();
  other.lastRun_ = other.runs_.end();
  return *this;
}

// Enters address to end in covered_, which maps the start of each interval to its end. Intervals
// neither overlap nor touch, as touching ones are joined: with 0-15 and 32-47 covered, adding
// 16-31 leaves the single interval 0-47. On an overlap it returns false before it changes
// anything.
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
  // `next` is the first interval at or after the address, so only it and the one before it can
  // overlap the record or touch it.
  auto next = covered_.lower_bound(address);
  if (next != covered_.end() && next->first < end) return false;
  if (next != covered_.begin() && std::prev(next)->second > address) return false;
  auto here = next != covered_.begin() && std::prev(next)->second == address
                  ? std::prev(next)
                  : covered_.emplace_hint(next, address, address);
  here->second = end;
  if (next != covered_.end() && next->first == end) {
    here->second = next->second;
    covered_.erase(next);
  }
  // The interval just erased may be the one remembered, so the place must be set again before
  // anything uses it.
  lastCovered_ = here;
  return true;
}

bool MemoryImage::add(std::uint64_t address, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  // The size must be strictly below the room: a record that ends just at the limit has to join an
  // interval or finish a kept range, which only the full way does. With 16 bytes of room, 15 go
  // this way and 16 do not. A room of 0 shuts this way off.
  if (address == streamEnd_ && bytes.size() < streamRoom_) {
    // The usual case: the record follows the one before, inside what that one began.
    streamEnd_ += bytes.size();
    streamRoom_ -= bytes.size();
    lastCovered_->second = streamEnd_;
    if (streamRun_ != nullptr) {
      streamRun_->insert(streamRun_->end(), bytes.begin(), bytes.end());
    } else if (streamComparison_ != nullptr) {
      compare(*streamComparison_, address, bytes);
    }
    count_ += bytes.size();
    return true;
  }
  // The end must be an address itself: records of 16- to 32-bit addresses end far below.
  if (bytes.size() > UINT64_MAX - address) return false;
  const std::uint64_t end = address + bytes.size();
  // cover() comes before the bytes are counted or stored, so a refused record leaves the image and
  // the stream as they were.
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

// Prepares the quick way of add() for a record that begins where the last covered interval ends.
// That may lie beyond the record just added, if it closed a gap. The room reaches to the next
// covered interval at most, so that no overlap can slip through unchecked. An early return leaves
// the room at 0.
void MemoryImage::follow() {
  streamRoom_ = 0;
  streamRun_ = nullptr;
  streamComparison_ = nullptr;
  const std::uint64_t end = lastCovered_->second;
  const auto nextCover = std::next(lastCovered_);
  std::uint64_t limit = nextCover == covered_.end() ? UINT64_MAX : nextCover->first;
  const bool heldUpToEnd =
      lastRun_ != runs_.end() && lastRun_->first + lastRun_->second.size() == end;
  if (kept_) {
    if (!followKept(end, heldUpToEnd, limit)) return;
  } else {
    if (!heldUpToEnd) return;
    streamRun_ = &lastRun_->second;
  }
  streamEnd_ = end;
  streamRoom_ = limit - end;
}

// Lowers `limit` to the next border of a kept range and picks where the following bytes go. False
// means that the next record must take the full way, for instance where a kept range begins just
// at `end` and holdKept() has yet to open it.
bool MemoryImage::followKept(std::uint64_t end, bool heldUpToEnd, std::uint64_t& limit) {
  const std::vector<Kept>& kept = *kept_;
  const auto after = kept.begin() + static_cast<std::ptrdiff_t>(firstKeptAfter(end));
  if (after != kept.end()) limit = std::min(limit, after->first);
  if (after == kept.begin()) return true;
  const Kept& range = *std::prev(after);
  if (end - range.first >= range.size) return true;  // in a gap: counted alone
  // Inside a kept range: the bytes go on into the run that ends here, or its comparison.
  if (range.first == end) return false;
  limit = std::min(limit, range.first + range.size);
  if (range.compared != kHeld) {
    streamComparison_ = &comparisons_[range.compared];
    return true;
  }
  if (!heldUpToEnd) return false;
  streamRun_ = &lastRun_->second;
  return true;
}

// The range before the one returned is the only one that can hold the address, as the kept ranges
// are sorted and do not overlap.
std::size_t MemoryImage::firstKeptAfter(std::uint64_t address) const {
  const std::vector<Kept>& kept = *kept_;
  return static_cast<std::size_t>(
      std::upper_bound(kept.begin(), kept.end(), address,
                       [](std::uint64_t a, const Kept& r) { return a < r.first; }) -
      kept.begin());
}

void MemoryImage::holdKept(std::uint64_t address, std::span<const std::uint8_t> bytes) {
  const std::vector<Kept>& kept = *kept_;
  // Last addresses are inclusive here. A record of 32 bytes at 0x100 and a kept range of 0x40
  // bytes at 0x110 share 0x110 to 0x11F: the record's second 16 bytes are passed on, with 0x40 as
  // the room.
  const std::uint64_t last = address + (bytes.size() - 1);
  // From the last range that begins at or before the record on: the quick way of add() takes
  // the records inside one range or gap, so this runs only where one ends.
  const std::size_t after = firstKeptAfter(address);
  for (std::size_t i = after == 0 ? 0 : after - 1; i < kept.size() && kept[i].first <= last; ++i) {
    const Kept& range = kept[i];
    const std::uint64_t rangeLast = range.first + (range.size - 1);
    if (rangeLast < address) continue;
    const std::uint64_t from = std::max(address, range.first);
    const std::uint64_t to = std::min(last, rangeLast);
    const auto part = bytes.subspan(from - address, to - from + 1);
    if (range.compared != kHeld) {
      compare(comparisons_[range.compared], from, part);
    } else {
      hold(from, part, rangeLast - from + 1);
    }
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
      // Reserving saves the run from being copied as it grows; the cap of 1 GiB bounds what one
      // small record in a huge range can claim.
      lastRun_->second.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(room, 1u << 30)));
    }
  }
  std::vector<std::uint8_t>& run = lastRun_->second;
  run.insert(run.end(), bytes.begin(), bytes.end());
  const auto next = std::next(lastRun_);
  // Runs that meet are joined, since read() can only return bytes that lie in one run.
  if (next != runs_.end() && next->first == lastRun_->first + run.size()) {
    run.insert(run.end(), next->second.begin(), next->second.end());
    runs_.erase(next);
  }
}

void MemoryImage::compare(Comparison& comparison, std::uint64_t address,
                          std::span<const std::uint8_t> bytes) {
  const auto offset = static_cast<std::size_t>(address - comparison.expected.first);
  const auto expected = comparison.expected.bytes.subspan(offset, bytes.size());
  if (const auto at = firstDifference(bytes, expected)) {
    BytesCompared& result = comparison.result;
    // Records may come in any address order, so a later one can hold an earlier difference; the
    // lowest offset wins.
    if (!result.differs || offset + *at < *result.differs)
      result = {offset + *at, bytes[*at], expected[*at]};
  }
  // inOrder is how far the bytes have come without a gap from the start of the range. A record
  // elsewhere has been compared by now but does not move it.
  if (offset != comparison.inOrder) return;
  comparison.inOrder += bytes.size();
  constexpr std::uint64_t kToldAtOnce = 1 << 20;
  const bool all = comparison.inOrder == comparison.expected.bytes.size();
  // The callback hears of the expected bytes in order, in parts of at least 1 MiB, and of whatever
  // is left once the range is complete.
  if (comparison.expected.compared &&
      (comparison.inOrder - comparison.released >= kToldAtOnce || all)) {
    comparison.expected.compared(comparison.expected.bytes.subspan(
        static_cast<std::size_t>(comparison.released),
        static_cast<std::size_t>(comparison.inOrder - comparison.released)));
    comparison.released = comparison.inOrder;
  }
}

// Tells whether the addresses came at all, even if their bytes were only compared or not kept;
// read() finds nothing for those. One interval must hold the whole range, which suffices because
// touching intervals are joined.
bool MemoryImage::added(std::uint64_t address, std::uint64_t size) const {
  if (size == 0) return true;
  if (!view_.empty())
    return address >= viewAddress_ && address - viewAddress_ <= view_.size() &&
           size <= view_.size() - (address - viewAddress_);
  const auto after = covered_.upper_bound(address);
  if (after == covered_.begin()) return false;
  const auto& [first, end] = *std::prev(after);
  return end > address && size <= end - address;
}

// A result without a difference speaks only for the bytes that have come; added() tells whether
// the range is complete.
std::optional<BytesCompared> MemoryImage::compared(std::size_t index) const {
  if (index >= byIndex_.size() || byIndex_[index] == kHeld) return std::nullopt;
  return comparisons_[byIndex_[index]].result;
}

// The bytes are not copied, so they must outlive their use here. Unlike in add(), the last byte
// may lie at the highest address itself, hence the size less one in the check.
bool MemoryImage::view(std::uint64_t address, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty() && bytes.size() - 1 > UINT64_MAX - address) return false;
  runs_.clear();
  covered_.clear();
  lastRun_ = runs_.end();
  lastCovered_ = covered_.end();
  streamRoom_ = 0;
  streamRun_ = nullptr;
  streamComparison_ = nullptr;
  count_ = bytes.size();
  viewAddress_ = address;
  view_ = bytes;
  return true;
}

// Gives a span into the view or into a run, without a copy. A span into a run holds only until
// more is added, as the run may then move in memory. A range that is not wholly held in one run
// gives nothing.
std::optional<std::span<const std::uint8_t>> MemoryImage::read(std::uint64_t address,
                                                               std::uint64_t size) const {
  if (!view_.empty()) {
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
  return std::span<const std::uint8_t>(bytes).subspan(offset, size);
}

}  // namespace brontel
