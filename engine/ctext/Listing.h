#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ctext/ByteChunks.h"
#include "ctext/ByteRowSink.h"
#include "ctext/ByteRowWriter.h"
#include "ctext/LineStore.h"
#include "stream/LineSink.h"

namespace brontel {

// The listing as a view over the bytes: literal lines, then one byte row per 16 bytes of a
// shared, immutable buffer, then literal lines. A row is made only when it is asked for, so the
// bytes are the one copy in memory. Line count, a line and its length come in constant time.
class Listing : public LineSink, public ByteRowSink {
 public:
  void clear() override;
  void append(std::string_view line) override;
  ByteRowSink* rows() override { return this; }

  void addRowBytes(std::span<const std::uint8_t> bytes) override;
  void shareRowBytes(std::shared_ptr<const ByteChunks> bytes) override;
  void endRows() override { rowsBegun_ = true; }

  std::size_t size() const noexcept { return head_.size() + rowCount() + tail_.size(); }
  bool empty() const noexcept { return size() == 0; }
  std::size_t lineLength(std::size_t index) const noexcept;
  // Line `index`; a row is made in a buffer of the listing's, so the text stays valid only
  // until the next call.
  std::string_view line(std::size_t index) const noexcept;

  const LineStore& head() const noexcept { return head_; }
  const LineStore& tail() const noexcept { return tail_; }
  std::uint64_t byteCount() const noexcept { return byteCount_; }
  std::size_t rowCount() const noexcept {
    return static_cast<std::size_t>((byteCount_ + ByteRowWriter::kEntriesPerRow - 1) /
                                    ByteRowWriter::kEntriesPerRow);
  }
  // The row bytes; empty without any.
  const ByteChunks* rowBytes() const noexcept { return bytes_.get(); }
  // Heap bytes held, the shared row bytes included.
  std::size_t memoryUsed() const noexcept;

 private:
  // How many bytes row `row` holds: 16, or fewer in the last.
  std::size_t bytesInRow(std::size_t row) const noexcept;

  LineStore head_;
  LineStore tail_;
  std::shared_ptr<const ByteChunks> bytes_;
  std::shared_ptr<ByteChunks> own_;  // the row bytes when they were copied in
  std::uint64_t byteCount_ = 0;
  bool rowsBegun_ = false;
  mutable char row_[ByteRowWriter::kRowChars + 8];
};

}  // namespace brontel
