/*
 * Compares the compact listing with plain collected lines for the same input, on screen and in the
 * saved file. The pass helper runs a sweep over the bytes into either kind of sink, and linesOf
 * reads a listing back line by line. Further tests cover rows that share their bytes with a scan's
 * result, and the memory a listing holds.
 */
#include <gtest/gtest.h>

#include "ConversionPass.h"
#include "MemorySource.h"
#include "SaveResults.h"
#include "TempDir.h"
#include "TestSinks.h"
#include "ctext/CArrayWriter.h"
#include "ctext/Listing.h"
#include "scan/ByteLiteralScanner.h"

namespace brontel {
namespace {

using testing::MemoryLines;
using testing::MemorySource;
using testing::RecordingProgress;
using testing::TempDir;

// Runs a pass over `bytes` with `sweep` into any listing, read in pieces of 7 bytes.
void pass(const std::string& path, const std::string& bytes, Sweep& sweep, LineSink& listing) {
  MemoryLines preview;
  RecordingProgress progress;
  MemorySource source(bytes, 7);
  ConversionPass(path, source, bytes.size(), sweep, "Asset", {preview, listing, progress},
                 PathRules::posix());
}

std::string crlfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

std::vector<std::string> linesOf(const Listing& listing) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    lines.emplace_back(listing.line(i));
    // The length is asked for separately from the text, so the two answers must agree.
    EXPECT_EQ(listing.lineLength(i), lines.back().size());
  }
  return lines;
}

// The view shows and saves exactly the lines that the line-by-line writer makes.
TEST(Listing, ShowsAndSavesWhatTheLineWriterMakesForEverySizeAndKind) {
  TempDir dir;
  std::vector<std::size_t> sizes;
  for (std::size_t size = 0; size <= 40; ++size) sizes.push_back(size);
  // These sizes go one byte past 65536 and 17 bytes past a chunk, so rows have to continue in a
  // second chunk.
  for (std::size_t size : {1000u, 65'537u, unsigned{ByteChunks::kChunkBytes} + 17})
    sizes.push_back(size);
  for (const char* name : {"logo.bmp", "pic.jpg", "sound.wav", "song.mp3", "data.bin"}) {
    for (std::size_t size : sizes) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
      const std::string bytes = testing::randomBytes(size, static_cast<std::uint32_t>(size));
      CArrayWriter writer;
      MemoryLines expected;
      pass(name, bytes, writer, expected);
      Listing listing;
      // The same writer runs again, so nothing from the first pass may carry over into the second.
      pass(name, bytes, writer, listing);
      ASSERT_EQ(linesOf(listing), expected.lines);
      SaveListing(listing, dir.file("out.c"));
      ASSERT_EQ(testing::readFile(dir.file("out.c")), crlfText(expected.lines));
    }
  }
}

TEST(Listing, RowsOfAScanShareTheHeldBytesAndOutliveTheirSave) {
  TempDir dir;
  std::string text;
  // Gives 37 bytes, which are two full rows and one of five. Each literal takes six characters and
  // the source is read by sevens, so the cuts fall at a different place in each of six successive
  // literals.
  for (int i = 0; i < 37; ++i) text += "0x" + std::string(1, "0123456789ABCDEF"[i % 16]) + "F, ";
  HeldBytes held;
  ByteLiteralScanner scanner(held);
  MemoryLines expected;
  pass("in.c", text, scanner, expected);
  Listing listing;
  pass("in.c", text, scanner, listing);
  EXPECT_EQ(listing.rowBytes(), &held.stream());  // one buffer, not a copy
  EXPECT_EQ(linesOf(listing), expected.lines);
  SaveHeldBytes(held, dir.file("out.bin"));
  // The save empties the held result, yet the listing must go on reading the shared bytes, so they
  // may not be freed or changed here.
  EXPECT_FALSE(held.present());
  EXPECT_EQ(linesOf(listing), expected.lines);  // still shown until the next pass
  SaveListing(listing, dir.file("rows.c"));
  EXPECT_EQ(testing::readFile(dir.file("rows.c")), crlfText(expected.lines));
}

TEST(Listing, HoldsLittleMoreThanTheBytes) {
  const std::string bytes = testing::randomBytes(10'000'000);
  CArrayWriter writer;
  Listing listing;
  pass("big.bin", bytes, writer, listing);
  // As text, 16 bytes take 82 characters, about five times their size, so this bound rules out
  // keeping the rows as text.
  EXPECT_LE(static_cast<double>(listing.memoryUsed()), 1.2 * static_cast<double>(bytes.size()));
  listing.clear();
  // Clearing must give the memory back, not just reset the line count.
  EXPECT_EQ(listing.memoryUsed(), 0u);
  EXPECT_TRUE(listing.empty());
}

}  // namespace
}  // namespace brontel
