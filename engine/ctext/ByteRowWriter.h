#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "ctext/ByteRowSink.h"
#include "ctext/CTextLayout.h"
#include "stream/LineSink.h"
#include "text/HexDigits.h"

namespace brontel {

namespace detail {
// The list form's entry ("0xAB,") for every byte, padded to eight characters so an entry is
// one store.
inline constexpr auto kByteEntries = [] {
  constexpr const char* digits = HexDigits::kUpper;
  std::array<std::array<char, 8>, 256> table{};
  for (std::size_t b = 0; b < 256; ++b) {
    for (std::size_t f = 0; f < CTextLayout::kEntryChars; ++f) table[b][f] = CTextLayout::kEntry[f];
    table[b][CTextLayout::kDigitsAt] = digits[b >> 4];
    table[b][CTextLayout::kDigitsAt + 1] = digits[b & 15];
  }
  return table;
}();
static_assert(CTextLayout::kEntryChars <= 8, "an entry is one store of eight characters");
}  // namespace detail

// Lists bytes as rows of up to 16 entries "0xAB," with nothing between them. A listing that is
// a ByteRowSink gets the bytes themselves and makes the rows when it shows or writes them.
class ByteRowWriter {
 public:
  static constexpr int kEntriesPerRow = static_cast<int>(CTextLayout::kRowEntries);
  static constexpr int kEntryChars = static_cast<int>(CTextLayout::kEntryChars);
  static constexpr int kRowChars = kEntriesPerRow * kEntryChars;

  explicit ByteRowWriter(LineSink& listing) : listing_(listing), rows_(listing.rows()) {}

  void add(std::uint8_t byte) { add(std::span<const std::uint8_t>(&byte, 1)); }
  void add(std::span<const std::uint8_t> bytes);
  // Adds a row that holds 1 to 15 entries.
  void finish();

  // Writes the entries of up to 16 bytes at `at`, which has room for 8 more characters.
  static void putEntries(char* at, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) putEntry(at + i * kEntryChars, bytes[i]);
  }

 private:
  static void putEntry(char* at, std::uint8_t byte) {
    std::memcpy(at, detail::kByteEntries[byte].data(), 8);
  }
  void addOne(std::uint8_t byte) {
    putEntry(row_ + count_ * kEntryChars, byte);
    if (++count_ == kEntriesPerRow) flushRow();
  }
  void flushRow();

  LineSink& listing_;
  ByteRowSink* rows_;
  int count_ = 0;
  char row_[kRowChars + 8];  // room for the last entry's full-width store
};

}  // namespace brontel
