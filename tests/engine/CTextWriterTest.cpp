/*
 * Checks that a buffering text writer hands lines and byte rows to its sink unchanged, whatever
 * their length against the buffer. A recording sink joins the written bytes and notes the size of
 * each write, so both content and block sizes can be judged. The tests append, flush and then
 * compare, because bytes still in the buffer have not reached the sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteRowWriter.h"
#include "CTextWriter.h"
#include "TempDir.h"
#include "TestSinks.h"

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
  // The CR LF adds two bytes per line: kBuffer - 2 fills the buffer exactly and kBuffer - 1 is one
  // byte too long. In the straddle case 8 bytes stay free after the first line, too few for the 22
  // of the second.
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
        const std::string line(length, fill++);
        writer.append(line);
        expected += line + "\r\n";
      }
      writer.flush();
    }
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
  // Rows are not split between blocks: the first write ends after the last whole 82-byte row that
  // fits.
  EXPECT_EQ(sink.writes[0], kBuffer - kBuffer % 82);
  EXPECT_EQ(sink.bytes.size(), 30'000u * 82);
}

TEST(CTextWriter, RowsFromBytesInAnyPiecesEqualTheLineWritersRows) {
  const std::string text = testing::randomBytes(1000, 5);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  testing::MemoryLines lines;
  ByteRowWriter rows(lines);
  rows.add({bytes, text.size()});
  rows.finish();
  std::string expected;
  for (const std::string& line : lines.lines) expected += line + "\r\n";
  for (std::size_t piece : {1u, 3u, 15u, 16u, 17u, 1000u}) {
    SCOPED_TRACE(piece);
    RecordingSink sink;
    CTextWriter writer(sink);
    for (std::size_t at = 0; at < text.size(); at += piece)
      writer.addRowBytes({bytes + at, std::min(piece, text.size() - at)});
    // 1000 bytes make 62 rows of 16 and a rest of 8, which endRows() puts out before the flush.
    writer.endRows();
    writer.flush();
    EXPECT_EQ(sink.bytes, expected);
  }
}

}  // namespace
}  // namespace brontel
