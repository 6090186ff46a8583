/*
 * Presents a listing as numbered lines: literal lines in head_, rows formatted on demand from raw
 * bytes, then literal lines in tail_. The first call about rows flips rowsBegun_, so later appends
 * land after the rows. The bytes are either copied into own_ or borrowed through bytes_, and
 * byteCount_ alone decides how many rows there are.
 */
#include "ctext/Listing.h"

#include "ctext/ByteRowWriter.h"

namespace brontel {

void Listing::clear() {
  head_.clear();
  tail_.clear();
  bytes_.reset();
  own_.reset();
  byteCount_ = 0;
  rowsBegun_ = false;
}

void Listing::append(std::string_view line) { (rowsBegun_ ? tail_ : head_).append(line); }

void Listing::addRowBytes(std::span<const std::uint8_t> bytes) {
  rowsBegun_ = true;
  if (!bytes_) {
    own_ = std::make_shared<ByteChunks>();
    bytes_ = own_;
  }
  // With a shared buffer own_ is null, so the call only raises byteCount_ and so exposes more of
  // the bytes already there.
  if (own_) own_->append(bytes);
  byteCount_ += bytes.size();
}

void Listing::shareRowBytes(std::shared_ptr<const ByteChunks> bytes) {
  rowsBegun_ = true;
  own_.reset();
  bytes_ = std::move(bytes);
  byteCount_ = 0;
}

// `row` must be below rowCount(), or the unsigned subtraction wraps. Of 20 bytes, row 1 holds 20 -
// 16 = 4.
std::size_t Listing::bytesInRow(std::size_t row) const noexcept {
  constexpr std::uint64_t kRow = ByteRowWriter::kEntriesPerRow;
  const std::uint64_t left = byteCount_ - std::uint64_t{row} * kRow;
  return static_cast<std::size_t>(left < kRow ? left : kRow);
}

std::size_t Listing::lineLength(std::size_t index) const noexcept {
  if (index < head_.size()) return head_.line(index).size();
  index -= head_.size();
  if (index < rowCount()) return bytesInRow(index) * ByteRowWriter::kEntryChars;
  return tail_.line(index - rowCount()).size();
}

std::string_view Listing::line(std::size_t index) const noexcept {
  if (index < head_.size()) return head_.line(index);
  index -= head_.size();
  if (index >= rowCount()) return tail_.line(index - rowCount());
  const auto bytes =
      bytes_->bytesAt(std::uint64_t{index} * ByteRowWriter::kEntriesPerRow, bytesInRow(index));
  ByteRowWriter::putEntries(row_, bytes);
  return {row_, bytes.size() * ByteRowWriter::kEntryChars};
}

std::size_t Listing::memoryUsed() const noexcept {
  return head_.memoryUsed() + tail_.memoryUsed() + (bytes_ ? bytes_->memoryUsed() : 0);
}

}  // namespace brontel
