/*
 * Formats lines, byte rows and string-table bytes as C text in one shared output buffer. Row bytes
 * may come in pieces of any size: full rows go straight to the buffer, and a short remainder waits
 * in partial_. String bytes wait in held_ in the same way, but there even a full line is held,
 * since the last line ends differently. Neither append nor flush writes these remainders, so
 * endRows or endStrings must come before the text after the table.
 */
#include "ctext/CTextWriter.h"

#include <cstring>

#include "ctext/ByteRowWriter.h"
#include "ctext/CTextLayout.h"
#include "ctext/HexText.h"
#include "ctext/LineStore.h"
#include "ctext/Listing.h"

namespace brontel {

namespace {
constexpr std::size_t kRow = ByteRowWriter::kEntriesPerRow;
using CTextLayout::kLineEnd;
using CTextLayout::putLineEnd;
// A full row, its line end, and the padding of the last entry's wide store.
constexpr std::size_t kRowRoom = ByteRowWriter::kRowChars + kLineEnd.size() + 8;
}  // namespace

CTextWriter::CTextWriter(ByteSink& sink) : buffer_(sink) {}

void CTextWriter::append(std::string_view line) {
  if (line.size() + kLineEnd.size() <= buffer_.free()) {
    char* at = buffer_.room(line.size() + kLineEnd.size());
    std::memcpy(at, line.data(), line.size());
    putLineEnd(at + line.size());
    buffer_.advance(line.size() + kLineEnd.size());
    return;
  }
  buffer_.put(line.data(), line.size());
  buffer_.put(kLineEnd.data(), kLineEnd.size());
}

void CTextWriter::putRow(std::span<const std::uint8_t> bytes) {
  // Room is asked for a full row, but the buffer advances only by what is used: 3 bytes give 15
  // characters and the line end. That end goes in last because the wide store may spill over its
  // place.
  char* at = buffer_.room(kRowRoom);
  ByteRowWriter::putEntries(at, bytes);
  const std::size_t length = bytes.size() * ByteRowWriter::kEntryChars;
  putLineEnd(at + length);
  buffer_.advance(length + kLineEnd.size());
}

// With 10 bytes waiting and 40 arriving, 6 complete the waiting row, 32 go out as two rows and 2
// wait.
void CTextWriter::addRowBytes(std::span<const std::uint8_t> bytes) {
  if (partialCount_ > 0) {
    const std::size_t n = std::min(bytes.size(), kRow - partialCount_);
    std::memcpy(partial_ + partialCount_, bytes.data(), n);
    partialCount_ += n;
    bytes = bytes.subspan(n);
    if (partialCount_ < kRow) return;
    putRow({partial_, kRow});
    partialCount_ = 0;
  }
  // Whole rows straight into the buffer, as many as fit at a time.
  while (bytes.size() >= kRow) {
    char* at = buffer_.room(HexText::kRowLineChars);
    // Relies on room() having left space for at least one row: with 0 rows the loop would never
    // end.
    const std::size_t rows = std::min(bytes.size() / kRow, buffer_.free() / HexText::kRowLineChars);
    HexText::putRows(at, bytes.data(), rows);
    buffer_.advance(rows * HexText::kRowLineChars);
    bytes = bytes.subspan(rows * kRow);
  }
  std::memcpy(partial_, bytes.data(), bytes.size());
  partialCount_ = bytes.size();
}

void CTextWriter::endRows() {
  if (partialCount_ > 0) putRow({partial_, partialCount_});
  partialCount_ = 0;
}

void CTextWriter::putStringLine(std::span<const std::uint8_t> bytes, bool last) {
  using namespace CTextLayout;
  constexpr std::size_t kLineRoom =
      1 + kStringLineBytes * kEscapeChars + kStringTableEnd.size() + kLineEnd.size();
  char* const start = buffer_.room(kLineRoom);
  char* at = start;
  *at++ = kQuote;
  // putEscapes takes only multiples of 16, so a last line of 37 bytes is split into 32 and 5.
  const std::size_t whole = bytes.size() - bytes.size() % HexText::kRowBytes;
  HexText::putEscapes(at, bytes.data(), whole);
  HexText::putEscapesPlain(at + whole * kEscapeChars, bytes.data() + whole, bytes.size() - whole);
  at += bytes.size() * kEscapeChars;
  if (last) {
    std::memcpy(at, kStringTableEnd.data(), kStringTableEnd.size());
    at += kStringTableEnd.size();
  } else {
    *at++ = kQuote;
  }
  at = putLineEnd(at);
  buffer_.advance(static_cast<std::size_t>(at - start));
}

void CTextWriter::addStringBytes(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kLine = CTextLayout::kStringLineBytes;
  // A held line goes out once a byte after it shows that it is not the last.
  if (heldCount_ > 0 || bytes.size() <= kLine) {
    // If held_ is already full, n is 0 and any byte still left proves that the held line is not
    // the last.
    const std::size_t n = std::min(bytes.size(), kLine - heldCount_);
    std::memcpy(held_ + heldCount_, bytes.data(), n);
    heldCount_ += n;
    bytes = bytes.subspan(n);
    if (bytes.empty()) return;
    putStringLine({held_, kLine}, false);
    heldCount_ = 0;
  }
  // Strictly greater, so that exactly 64 remaining bytes are held and not closed as a middle line.
  while (bytes.size() > kLine) {
    putStringLine(bytes.first(kLine), false);
    bytes = bytes.subspan(kLine);
  }
  std::memcpy(held_, bytes.data(), bytes.size());
  heldCount_ = bytes.size();
}

// Unlike endRows, this writes a line even with nothing held, so an empty table still gets its
// quote and end.
void CTextWriter::endStrings() {
  putStringLine({held_, heldCount_}, true);
  heldCount_ = 0;
}

void CTextWriter::write(const LineStore& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) append(lines.line(i));
}

void CTextWriter::write(const Listing& listing) {
  write(listing.head());
  if (const ByteChunks* bytes = listing.rowBytes()) {
    for (std::uint64_t offset = 0; offset < listing.byteCount();) {
      const std::uint64_t left = listing.byteCount() - offset;
      const auto piece = bytes->bytesAt(
          offset, static_cast<std::size_t>(
                      left < ByteChunks::kChunkBytes ? left : ByteChunks::kChunkBytes));
      addRowBytes(piece);
      // Moves on by what bytesAt gave, not by what was asked; addRowBytes joins rows across the
      // pieces.
      offset += piece.size();
    }
    endRows();
  }
  write(listing.tail());
}

void CTextWriter::flush() { buffer_.flush(); }

}  // namespace brontel
