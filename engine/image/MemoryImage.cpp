#include "image/MemoryImage.h"

#include <iterator>

namespace brontel {

bool MemoryImage::add(std::uint64_t address, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  if (bytes.size() - 1 > UINT64_MAX - address) return false;
  const std::uint64_t end = address + bytes.size();
  auto next = runs_.lower_bound(address);
  if (next != runs_.end() && next->first < end) return false;
  if (next != runs_.begin()) {
    auto before = std::prev(next);
    const std::uint64_t beforeEnd = before->first + before->second.size();
    if (beforeEnd > address) return false;
    if (beforeEnd == address) {
      // The usual case: each record follows the one before.
      before->second.insert(before->second.end(), bytes.begin(), bytes.end());
      if (next != runs_.end() && next->first == end) {
        before->second.insert(before->second.end(), next->second.begin(), next->second.end());
        runs_.erase(next);
      }
      count_ += bytes.size();
      return true;
    }
  }
  std::vector<std::uint8_t> run(bytes.begin(), bytes.end());
  if (next != runs_.end() && next->first == end) {
    run.insert(run.end(), next->second.begin(), next->second.end());
    runs_.erase(next);
  }
  runs_.emplace(address, std::move(run));
  count_ += bytes.size();
  return true;
}

bool MemoryImage::view(std::uint64_t address, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty() && bytes.size() - 1 > UINT64_MAX - address) return false;
  runs_.clear();
  count_ = bytes.size();
  viewAddress_ = address;
  view_ = bytes;
  return true;
}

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
