/*
 * Converts an endless stream of zeros at a declared size just above 2^31 bytes, to show that
 * sizes, row counts and progress survive values beyond a signed 32-bit integer. The listing is
 * counted instead of stored, which keeps memory small.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ConversionPass.h"
#include "TestSinks.h"
#include "ctext/CArrayWriter.h"

namespace brontel {
namespace {

using testing::MemoryLines;
using testing::RecordingProgress;

// Counts lines and characters, keeping only the last few lines.
class CountingLines : public LineSink {
 public:
  void clear() override {}
  void append(std::string_view line) override {
    ++lines;
    chars += line.size();
    tail[lines % 8] = line;
  }
  // A back of 0 gives the last line; up to 7 can be asked for before the ring of eight wraps.
  std::string fromEnd(std::size_t back) const { return tail[(lines - back) % 8]; }
  std::uint64_t lines = 0, chars = 0;
  std::string tail[8];
};

// Serves zeros without end.
class ZeroSource : public ByteSource {
 public:
  std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
    std::fill(buffer, buffer + capacity, 0);
    return capacity;
  }
};

TEST(ConversionPass, SourceOfMoreThanTwoGigabytesKeepsItsTrueSize) {
  const std::uint64_t size = (1ULL << 31) + 17;
  MemoryLines preview;
  CountingLines listing;
  RecordingProgress progress;
  ZeroSource zeros;
  CArrayWriter writer;
  ConversionPass("big.dat", zeros, size, writer, "Big", {preview, listing, progress});
  // 2147483665 bytes fill 134217729 rows and leave one byte for a last short row. As the source
  // never ends, the pass has to stop at the declared size.
  const std::uint64_t rows = size / 16 + 1;
  EXPECT_EQ(listing.lines, 24 + rows);
  EXPECT_EQ(listing.fromEnd(2), "  2147483665,         // Anzahl der Bytes");
  EXPECT_EQ(progress.max, 2147483 + 2);
  EXPECT_EQ(progress.pos, progress.max);
  // The entry before the final fill is the last step made while reading: 2147483665 / 1001 =
  // 2145338.
  EXPECT_EQ(progress.history[progress.history.size() - 2], static_cast<std::int64_t>(size / 1001));
}

}  // namespace
}  // namespace brontel
