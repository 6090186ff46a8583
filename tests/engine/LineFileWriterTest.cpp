/*
 * Checks that a buffering line writer ends each line with CR LF and passes it on whole, in few
 * large writes. The recording sink keeps the bytes and the size of each write; flush() comes
 * before the checks because the last lines are still buffered until then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineFileWriter.h"

namespace brontel {
namespace {

// The unnamed namespace keeps this class apart from one of the same name in another test file.
class RecordingSink : public ByteSink {
 public:
  void write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    writes.push_back(size);
  }
  std::string bytes;
  std::vector<std::size_t> writes;
};

constexpr std::size_t kBuffer = LineFileWriter::kBufferBytes;

TEST(LineFileWriter, LinesThatFitStraddleOrExceedTheBufferComeOutWhole) {
  struct Case {
    const char* name;
    std::vector<std::size_t> lengths;
  };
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
      LineFileWriter writer(sink);
      char fill = 'a';
      for (std::size_t length : c.lengths) {
        const std::string line(length, fill++);
        writer.append(line);
        expected += line + "\r\n";
      }
      writer.flush();
    }
    EXPECT_EQ(sink.bytes, expected);
    // A flush with nothing buffered must not reach the sink as an empty write.
    for (std::size_t size : sink.writes) EXPECT_GT(size, 0u);
  }
}

TEST(LineFileWriter, WritesInLargeBlocks) {
  RecordingSink sink;
  LineFileWriter writer(sink);
  const std::string row(80, 'r');
  for (int i = 0; i < 30'000; ++i) writer.append(row);  // 2.46 MB
  writer.flush();
  // 2,460,000 bytes go out in three writes if the whole rows of one block come to at least 820,000
  // bytes and less than 1,230,000.
  ASSERT_EQ(sink.writes.size(), 3u);
  EXPECT_EQ(sink.writes[0], kBuffer - kBuffer % 82);
  EXPECT_EQ(sink.bytes.size(), 30'000u * 82);
}

}  // namespace
}  // namespace brontel
