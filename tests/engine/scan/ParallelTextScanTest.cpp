// The sweep with regions scanned ahead against the sweep in order, on texts made of every
// piece that carries state across lines: byte rows, string tables, parts of their template,
// literals cut by line ends, long lines and damaged tables.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ConversionPass.h"
#include "FileError.h"
#include "MemorySource.h"
#include "TempDir.h"
#include "TestSinks.h"
#include "ctext/CArrayWriter.h"
#include "scan/CTextScanner.h"
#include "scan/ParallelTextScan.h"

namespace brontel {
namespace {

// Appends in the order of the calls, so a region delivered out of turn or twice shows up as a
// different string.
class StringSink : public ByteSink {
 public:
  void write(const char* data, std::size_t size) override { bytes.append(data, size); }
  std::string bytes;
};

// The bytes of a sweep, or its error's words after "!".
std::string inOrder(const std::string& text) {
  // Hands out at most 4096 bytes a read, so longer texts reach the scanner in parts and a line or
  // literal may straddle two reads.
  testing::MemorySource source(text, 4096);
  StringSink found;
  CTextScanner scanner(found, "t.c");
  testing::MemoryLines preview, listing;
  testing::RecordingProgress progress;
  try {
    ConversionPass("t.c", source, text.size(), scanner, "", {preview, listing, progress});
  } catch (const FileError& error) {
    // Bytes found before the error are dropped: a refused text compares by its message alone,
    // including any line number in it.
    return "!" + error.message(Messages::Language::English);
  }
  return found.bytes;
}

// The bytes of the sweep ahead, or its error's words after "!". Where `copied`, the sweep is
// given a text of other bytes and reads `text` only through its copies, so that any read in
// place shows.
std::string ahead(const std::string& text, std::size_t region, std::size_t threads,
                  std::size_t& stood, bool copied = false) {
  StringSink found;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::vector<std::uint8_t> shadow(text.size(), 'x');
  const PartCopy copy = [&](std::span<const std::uint8_t> part, std::vector<std::uint8_t>& buffer) {
    buffer.assign(bytes + (part.data() - shadow.data()),
                  bytes + (part.data() + part.size() - shadow.data()));
    return std::span<const std::uint8_t>(buffer);
  };
  try {
    const auto result =
        copied ? ParallelTextScan::run(shadow, found, "t.c", copy, region, threads)
               : ParallelTextScan::run({bytes, text.size()}, found, "t.c", {}, region, threads);
    EXPECT_EQ(result.found, found.bytes.size());
    stood += result.scannedAhead;
  } catch (const FileError& error) {
    return "!" + error.message(Messages::Language::English);
  }
  return found.bytes;
}

// Both names hold a literal, 0x41 and 0x42, so the text yields bytes outside its table too, and
// their place among the table's bytes is compared as well.
std::string cText(const std::string& bytes, TableForm form) {
  testing::MemorySource source(bytes);
  testing::MemoryLines preview, lines;
  testing::RecordingProgress progress;
  CArrayStyle style;
  style.form = form;
  CArrayWriter writer(style);
  ConversionPass("a0x41.bin", source, bytes.size(), writer, "n0x42", {preview, lines, progress});
  std::string text;
  for (const std::string& line : lines.lines) text += line + "\r\n";
  return text;
}

TEST(ParallelTextScan, GivesWhatTheSweepInOrderGivesWhateverTheRegions) {
  std::mt19937 random(11);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const std::string prologue =
      "#if defined(__GNUC__) || defined(__clang__)\r\n#pragma GCC diagnostic push\r\n"
      "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\r\n#endif\r\n";
  const std::vector<std::string> pieces = {
      cText(testing::randomBytes(300, 1), TableForm::List),
      cText(testing::randomBytes(300, 2), TableForm::String),
      cText(testing::randomBytes(70, 3), TableForm::String),
      cText(testing::randomBytes(5000, 4), TableForm::String),
      cText(testing::randomBytes(66000, 5), TableForm::String),  // with the stop for MSVC
      "\"\\x4A\\x4B\"\r\n",
      "const uint8_t C_Table[] =\r\n",
      "0x41,0x42,\r\n",
      "0x4\r\n1 0x\n43 0",
      "x44\n",
      prologue,
      prologue + "const uint8_t A_Table[] =\r\n  \"\\x41\"\r\n",
      "\"\\x45\";\r\n",
      "extern const uint8_t B0x02_Table[];\r\n",
      std::string(70000, ' ') + "0x46\n",
      "  \"\\x47\\x48\"\r\n",
      "int x; // 0x49\n",
  };
  int compared = 0, refused = 0;
  std::size_t stood = 0;
  for (int trial = 0; trial < 400; ++trial) {
    std::string text;
    for (std::size_t count = 1 + pick(8); count > 0; --count) text += pieces[pick(pieces.size())];
    if (pick(3) == 0) text.resize(pick(text.size() + 1));
    const std::string want = inOrder(text);
    const std::size_t region = 1 + pick(pick(2) ? 200 : 5000);
    const std::size_t threads = 1 + pick(4);
    SCOPED_TRACE(std::to_string(trial) + ": regions of " + std::to_string(region));
    const std::string got = ahead(text, region, threads, stood);
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << (want.starts_with("!") ? want : got.substr(0, 80));
    // The same through copies, read in pieces: a region of more than a piece is split.
    const std::size_t large = pick(2) ? region : 200'000;
    EXPECT_TRUE(ahead(text, large, threads, stood, true) == want) << "copied";
    ++compared;
    refused += want.starts_with("!");
  }
  // Both kinds of outcome were seen, and regions whose bytes came from ahead, so that no path
  // stood untested.
  EXPECT_GT(refused, 20);
  EXPECT_GT(compared - refused, 20);
  EXPECT_GT(stood, 500u);
}

// The last region begins within the table and holds its end and what follows: only the lines
// from the end on are scanned again in order.
TEST(ParallelTextScan, ARegionThatEndsATableStandsUpToTheEnd) {
  const std::string text = cText(testing::randomBytes(20000, 6), TableForm::String);
  for (const std::size_t region : {1000, 1042, 1100}) {
    SCOPED_TRACE("regions of " + std::to_string(region));
    StringSink found;
    const auto* start = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto result = ParallelTextScan::run({start, text.size()}, found, "t.c", {}, region, 3);
    EXPECT_TRUE(found.bytes == inOrder(text));
    EXPECT_GT(result.regions, 10u);
    EXPECT_EQ(result.scannedAhead, result.regions - 1) << "the first is the reader's own";
  }
}

}  // namespace
}  // namespace brontel
