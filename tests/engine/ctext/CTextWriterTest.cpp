/*
 * Checks that the buffered text writer gives its sink the same bytes as plain line-by-line
 * writing. Text enters the writer as whole lines, as raw bytes for rows, or from a conversion pass
 * that uses it as its listing, and flush pushes out what is still buffered. RecordingSink keeps
 * both the joined text and the size of each write, so the tests can check content and block sizes
 * apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConversionPass.h"
#include "MemorySource.h"
#include "TempDir.h"
#include "TestSinks.h"
#include "ctext/ByteRowWriter.h"
#include "ctext/CArrayWriter.h"
#include "ctext/CTextWriter.h"

namespace brontel {
namespace {

class RecordingSink : public ByteSink {
 public:
  void write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    writes.push_back(size);
  }
  std::string bytes;
  std::vector<std::size_t> writes;
};

constexpr std::size_t kBuffer = CTextWriter::kBufferBytes;

TEST(CTextWriter, LinesThatFitStraddleOrExceedTheBufferComeOutWhole) {
  struct Case {
    const char* name;
    std::vector<std::size_t> lengths;
  };
  // Each line takes two more bytes for CR LF, so kBuffer - 2 fills the buffer exactly and kBuffer
  // - 1 is one byte too long for it.
  for (const Case& c : {
           Case{"fit", {0, 10, 80, 0}},
           Case{"exactly full", {kBuffer - 2}},
           Case{"straddle", {kBuffer - 10, 20, 5}},
           Case{"one over", {kBuffer - 1}},
           Case{"exceed", {3, kBuffer * 2 + 7, 4}},
       }) {
    SCOPED_TRACE(c.name);
    RecordingSink sink;
    std::string expected;
    {
      CTextWriter writer(sink);
      char fill = 'a';
      for (std::size_t length : c.lengths) {
        // Each line gets its own letter, so swapped or mixed lines show up in the comparison.
        const std::string line(length, fill++);
        writer.append(line);
        expected += line + "\r\n";
      }
      writer.flush();
    }
    // The writer is already destroyed here, so text written a second time by its destructor would
    // show as well.
    EXPECT_EQ(sink.bytes, expected);
    for (std::size_t size : sink.writes) EXPECT_GT(size, 0u);
  }
}

TEST(CTextWriter, WritesInLargeBlocks) {
  RecordingSink sink;
  CTextWriter writer(sink);
  const std::string row(80, 'r');
  for (int i = 0; i < 30'000; ++i) writer.append(row);  // 2.46 MB
  writer.flush();
  ASSERT_EQ(sink.writes.size(), 3u);
  // The first block ends at the last whole 82-byte line that fits; the line that does not fit
  // waits for the next block.
  EXPECT_EQ(sink.writes[0], kBuffer - kBuffer % 82);
  EXPECT_EQ(sink.bytes.size(), 30'000u * 82);
}

// The rows, written many at a time straight into the buffer and across its end, equal the
// plain line writer's rows, for bytes in any pieces.
TEST(CTextWriter, RowsFromBytesInAnyPiecesEqualTheLineWritersRows) {
  struct Case {
    std::size_t size;
    std::vector<std::size_t> pieces;
  };
  // Sixteen bytes become 82 characters, so the second size gives slightly more than three buffers
  // of text, and its piece of kBuffer / 5 + 3 bytes gives slightly more than one.
  for (const Case& c :
       {Case{1000, {1, 3, 15, 16, 17, 1000}},
        Case{3 * kBuffer / 5 + 77, {4099, kBuffer / 5 + 3, 3 * kBuffer / 5 + 77}}}) {
    const std::string text = testing::randomBytes(c.size, 5);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    testing::MemoryLines lines;
    ByteRowWriter rows(lines);
    rows.add({bytes, text.size()});
    rows.finish();
    std::string expected = "head\r\n";
    for (const std::string& line : lines.lines) expected += line + "\r\n";
    for (const std::size_t piece : c.pieces) {
      RecordingSink sink;
      CTextWriter writer(sink);
      writer.append("head");
      for (std::size_t at = 0; at < text.size(); at += piece)
        writer.addRowBytes({bytes + at, std::min(piece, text.size() - at)});
      // Closes a row that is only partly filled: 1000 bytes are 62 full rows and 8 bytes over.
      writer.endRows();
      writer.flush();
      EXPECT_TRUE(sink.bytes == expected) << c.size << " bytes in pieces of " << piece;
    }
  }
}

// The string form's lines written straight into the buffer equal those of the plain lines that
// the window's listing gets, for any size and any pieces.
TEST(CTextWriter, StringLinesInAnyPiecesEqualThePlainLines) {
  for (const std::size_t size : {0, 1, 15, 16, 17, 63, 64, 65, 128, 129, 1000, 70000}) {
    const std::string bytes = testing::randomBytes(size, static_cast<std::uint32_t>(size));
    CArrayStyle style;
    style.form = TableForm::String;
    auto convert = [&](LineSink& listing, std::size_t perRead) {
      testing::MemorySource source(bytes, perRead);
      testing::MemoryLines preview;
      testing::RecordingProgress progress;
      CArrayWriter writer(style);
      ConversionPass("a.bin", source, bytes.size(), writer, "A", {preview, listing, progress});
    };
    testing::MemoryLines lines;
    convert(lines, SIZE_MAX);
    std::string expected;
    for (const std::string& line : lines.lines) expected += line + "\r\n";
    for (const std::size_t perRead :
         {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{65}, SIZE_MAX}) {
      // Leaves out 70000 bytes in reads of 1 or 7, which would take 70000 or 10000 reads.
      if (perRead < 64 && size > 1000) continue;
      RecordingSink sink;
      CTextWriter writer(sink);
      convert(writer, perRead);
      writer.flush();
      EXPECT_TRUE(sink.bytes == expected) << size << " bytes, " << perRead << " a read";
    }
  }
}

}  // namespace
}  // namespace brontel
