#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ctext/ByteRowSink.h"
#include "ctext/ByteRowWriter.h"
#include "ctext/CTextLayout.h"
#include "ctext/StringRowSink.h"
#include "stream/ByteBuffer.h"
#include "stream/ByteSink.h"
#include "stream/LineSink.h"

namespace brontel {

class Listing;
class LineStore;

// The one writer of C text: each line goes out with CR LF, and byte rows are formatted from
// the bytes straight into large output blocks, without a string per line. It streams a pass
// as it runs, or writes a finished listing.
class CTextWriter : public LineSink, public ByteRowSink, public StringRowSink {
 public:
  static constexpr std::size_t kBufferBytes = ByteBuffer::kBytes;

  explicit CTextWriter(ByteSink& sink);

  void append(std::string_view line) override;
  ByteRowSink* rows() override { return this; }
  void addRowBytes(std::span<const std::uint8_t> bytes) override;
  void endRows() override;
  StringRowSink* stringRows() override { return this; }
  void addStringBytes(std::span<const std::uint8_t> bytes) override;
  void endStrings() override;

  void write(const Listing& listing);
  void write(const LineStore& lines);
  // Writes out what is buffered.
  void flush();

 private:
  void putRow(std::span<const std::uint8_t> bytes);
  void putStringLine(std::span<const std::uint8_t> bytes, bool last);

  ByteBuffer buffer_;
  // The bytes of a row begun in one piece and ended in the next.
  std::uint8_t partial_[ByteRowWriter::kEntriesPerRow];
  std::size_t partialCount_ = 0;
  // The string form's last line so far, held back until it is known whether it ends the table.
  std::uint8_t held_[CTextLayout::kStringLineBytes];
  std::size_t heldCount_ = 0;
};

}  // namespace brontel
