/*
 * Formats bytes as listing rows, carrying an unfinished row in row_ between calls, so 20 bytes
 * give one full row and, at finish(), four entries.
 */
#include "ctext/ByteRowWriter.h"

#include <string_view>

namespace brontel {

void ByteRowWriter::flushRow() {
  listing_.append(std::string_view(row_, kRowChars));
  count_ = 0;
}

void ByteRowWriter::add(std::span<const std::uint8_t> bytes) {
  if (rows_) {
    rows_->addRowBytes(bytes);
    return;
  }
  const std::uint8_t* p = bytes.data();
  const std::uint8_t* const end = p + bytes.size();
  while (p < end && count_ != 0) addOne(*p++);
  while (end - p >= kEntriesPerRow) {
    // Each store is eight characters wide, so entries go left to right, each overwriting its
    // predecessor's padding.
    for (int i = 0; i < kEntriesPerRow; ++i) putEntry(row_ + i * kEntryChars, p[i]);
    listing_.append(std::string_view(row_, kRowChars));
    p += kEntriesPerRow;
  }
  while (p < end) addOne(*p++);
}

void ByteRowWriter::finish() {
  if (rows_) {
    rows_->endRows();
    return;
  }
  // Without this, a full last row would be followed by an empty line.
  if (count_ == 0) return;
  listing_.append(std::string_view(row_, static_cast<std::size_t>(count_) * kEntryChars));
  count_ = 0;
}

}  // namespace brontel
