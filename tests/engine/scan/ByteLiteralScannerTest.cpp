/*
 * Checks the scanner that collects the bytes of 0xHH literals from any text, without regard to C
 * syntax. Each scan runs a ConversionPass over a source in memory; the pass feeds the scanner,
 * which fills a HeldBytes owned by the caller, while preview, listing and progress go to recording
 * sinks. A naive scanner gives the expected bytes independently, and the round trips feed the
 * output of CArrayWriter back in. HeldBytes must outlive the scanner that refers to it.
 */
#include <gtest/gtest.h>

#include "ConversionPass.h"
#include "MemorySource.h"
#include "NaiveScanner.h"
#include "TempDir.h"
#include "TestSinks.h"
#include "ctext/CArrayWriter.h"
#include "scan/ByteLiteralScanner.h"

namespace brontel {
namespace {

using testing::MemoryLines;
using testing::MemorySource;
using testing::RecordingProgress;

struct ScanResult {
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> listing;
  std::vector<std::string> preview;
};

// Scans `text` as a C-source pass does, reading `perRead` bytes at a time.
ScanResult scan(const std::string& text, HeldBytes& held, std::size_t perRead = SIZE_MAX) {
  MemoryLines preview, listing;
  RecordingProgress progress;
  MemorySource source(text, perRead);
  ByteLiteralScanner scanner(held);
  // The whole pass runs within this expression, so the sinks and the held bytes can be read right
  // after it.
  ConversionPass("in.c", source, text.size(), scanner, "unused", {preview, listing, progress});
  ScanResult result{{}, listing.lines, preview.lines};
  if (held.present()) {
    // The held bytes lie in chunks, which are joined in order here so that tests can compare them
    // as one vector.
    for (std::size_t i = 0; i < held.stream().chunkCount(); ++i) {
      const auto chunk = held.stream().chunk(i);
      result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.end());
    }
  }
  return result;
}

std::vector<std::uint8_t> scanBytes(const std::string& text, std::size_t perRead = SIZE_MAX) {
  HeldBytes held;
  return scan(text, held, perRead).bytes;
}

struct LiteralCase {
  const char* name;
  std::string text;
  std::vector<std::uint8_t> bytes;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const LiteralCase& c, std::ostream* out) { *out << c.name; }

class ByteLiterals : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(ByteLiterals, FindsExactlyTheRulesBytesWhateverTheReadSize) {
  const LiteralCase& c = GetParam();
  EXPECT_EQ(scanBytes(c.text), c.bytes);
  // Reads of 1 and 3 characters cut a literal in the middle, as 0x4 and 1, so the scanner has to
  // carry its state from one read to the next.
  EXPECT_EQ(scanBytes(c.text, 1), c.bytes);
  EXPECT_EQ(scanBytes(c.text, 3), c.bytes);
  // The naive scanner is held to the same table, because the test of whole rows below relies on it
  // for its expected bytes.
  EXPECT_EQ(testing::naiveScan(c.text), c.bytes);
}

// A character that does not fit is used up and does not start a new literal. In 00x12 the second
// zero is taken in the place of the x, so the x that follows finds no zero before it; in 000x12
// the first two zeros are used up and the third starts 0x12. In 0x0x41 the second x fails as a
// digit, which leaves 41 without a prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteLiterals,
    ::testing::Values(
        LiteralCase{"Plain", "0x41", {0x41}}, LiteralCase{"InComment", "/* 0x41 */", {0x41}},
        LiteralCase{"InString", "s = \"0x41\";", {0x41}},
        LiteralCase{"InIdentifier", "ab0x12cd", {0x12}},
        LiteralCase{"UpperXLowerDigits", "0X4f", {0x4F}},
        LiteralCase{"OneDigitThenComma", "0x5, 1", {}}, LiteralCase{"ThreeDigits", "0x123", {0x12}},
        LiteralCase{"SecondZeroTakenAsX", "00x12", {}},
        LiteralCase{"ThirdZeroStartsAgain", "000x12", {0x12}},
        LiteralCase{"LiteralInsideLiteral", "0x0x41", {}},
        LiteralCase{"EndsWithZero", "0x41 0", {0x41}},
        LiteralCase{"EndsWithZeroX", "0x41 0x", {0x41}},
        LiteralCase{"EndsWithOneDigit", "0x41 0x4", {0x41}},
        LiteralCase{"BadFirstDigit", "0xg1 0x1G", {}},
        LiteralCase{"Row", "0x00,0xFF,0x7f,", {0x00, 0xFF, 0x7F}},
        LiteralCase{"NoLiteral", "int main(void) { return 0; }", {}}, LiteralCase{"Empty", "", {}},
        LiteralCase{"HighAndNulBytes",
                    std::string("\xFF"
                                "0x\xE4"
                                "1 \x00"
                                "0x10",
                                12),
                    {0x10}}),
    [](const auto& info) { return info.param.name; });

// Whole rows are taken 16 entries at a time: rows with one character changed anywhere, in
// either case, read in pieces of any size, give what the rules give byte by byte.
TEST(ByteLiteralScanner, RowsTakenWholeGiveWhatTheRulesGive) {
  std::string rows;
  const std::string random = testing::randomBytes(2000, 11);
  const std::string changes = "0xX,gG9aF\r\n \"";
  for (std::size_t r = 0; r < 120; ++r) {
    std::string row;
    for (std::size_t i = 0; i < 16; ++i) {
      const auto byte = static_cast<std::uint8_t>(random[(r * 16 + i) % random.size()]);
      row += std::string(r % 3 == 0 ? "0X" : "0x") + "0123456789ABCDEF"[byte >> 4] +
             "0123456789abcdef"[byte & 15] + ",";
    }
    // Most rows get one character changed, each at another place.
    if (r % 4 != 0) row[(r * 7) % row.size()] = changes[r % changes.size()];
    // A row has 16 entries of 5 characters, so 80, plus one or two for the line end. The changing
    // length shifts the rows against the fixed read sizes.
    rows += row + (r % 5 == 0 ? "\n" : "\r\n");
  }
  const std::vector<std::uint8_t> expected = testing::naiveScan(rows);
  // The rows hold 120 * 16 = 1920 entries before the changes; this bound makes sure that the
  // comparison below is not between nearly empty results.
  EXPECT_GT(expected.size(), 1500u);
  for (const std::size_t perRead : {std::size_t{1}, std::size_t{79}, std::size_t{80},
                                    std::size_t{81}, std::size_t{4096}, SIZE_MAX}) {
    EXPECT_EQ(scanBytes(rows, perRead), expected) << perRead;
  }
}

TEST(ByteLiteralScanner, PreviewAndProgressSeeOnlyTheSourcesBytes) {
  HeldBytes held;
  const ScanResult cut = scan("a0x4", held);
  // The preview shows the four characters of the source and nothing more, although the literal is
  // cut off at its end and yields no byte.
  EXPECT_EQ(cut.preview, (std::vector<std::string>{"0=61h", "1=30h", "2=78h", "3=34h"}));
  EXPECT_TRUE(cut.listing.empty());

  MemoryLines preview, listing;
  RecordingProgress progress;
  const std::string text(3003, '0');
  MemorySource source(text);
  ByteLiteralScanner scanner(held);
  ConversionPass("in.c", source, text.size(), scanner, "", {preview, listing, progress});
  EXPECT_EQ(preview.lines.size(), 100u);
  EXPECT_EQ(progress.max, 5);
  // After the step to 3 the pass goes straight to the maximum of 5, so a finished pass leaves the
  // progress full.
  EXPECT_EQ(progress.history, (std::vector<std::int64_t>{0, 1, 2, 3, 5}));
}

TEST(ByteLiteralScanner, ListsFoundBytesAsRowsOnly) {
  std::string text;
  for (int i = 0; i < 17; ++i) text += "0x0A, ";
  HeldBytes held;
  const ScanResult result = scan(text, held);
  ASSERT_EQ(result.listing.size(), 2u);
  // Sixteen entries of 5 characters fill the first row without the blanks of the source; the
  // seventeenth byte starts a second row.
  EXPECT_EQ(result.listing[0].size(), 80u);
  EXPECT_EQ(result.listing[1], "0x0A,");
  EXPECT_EQ(held.count(), 17u);
}

TEST(ByteLiteralScanner, EveryPassStartsANewBufferAndEmptyDiffersFromAbsent) {
  HeldBytes held;
  EXPECT_FALSE(held.present());
  scan("0x01 0x02", held);
  EXPECT_EQ(held.count(), 2u);
  // The same buffer is used again: the two bytes of the pass before must be gone, yet a pass that
  // finds nothing still leaves a buffer that is present.
  scan("no literal here", held);
  EXPECT_TRUE(held.present());
  EXPECT_EQ(held.count(), 0u);
  EXPECT_EQ(held.stream().size(), 0u);
}

TEST(ByteLiteralScanner, ReadFailureKeepsTheBytesFoundSoFar) {
  HeldBytes held;
  MemoryLines preview, listing;
  RecordingProgress progress;
  const std::string text = "0x01,0x02,0x03,0x04,";
  // Each read gives 5 characters, which is one entry, and the source fails after 10, so two of the
  // four literals are found before the exception.
  MemorySource source(text, 5, 10);
  ByteLiteralScanner scanner(held);
  EXPECT_THROW(
      ConversionPass("in.c", source, text.size(), scanner, "", {preview, listing, progress}),
      FileError);
  ASSERT_TRUE(held.present());
  EXPECT_EQ(held.count(), 2u);
  EXPECT_TRUE(listing.visible);
}

// The C text that converting `bytes` under `name` produces, as saved: lines with CR LF.
std::string cText(const std::string& bytes, const std::string& path) {
  MemoryLines preview, listing;
  RecordingProgress progress;
  MemorySource source(bytes);
  CArrayWriter writer;
  // The Windows rules make the backslash end the folder, so only the file name in lower case
  // reaches the generated text.
  ConversionPass(path, source, bytes.size(), writer, "File1", {preview, listing, progress},
                 PathRules::windows());
  std::string text;
  for (const std::string& line : listing.lines) text += line + "\r\n";
  return text;
}

TEST(RoundTrip, ScanningTheGeneratedTextGivesBackTheBytes) {
  // The sizes lie on both sides of a full row of 16 and include an empty file. Equality also shows
  // that the text around the array holds no literal of its own.
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 255u, 1001u, 70'000u}) {
    SCOPED_TRACE(size);
    const std::string bytes = testing::randomBytes(size, static_cast<std::uint32_t>(size) + 7);
    const std::vector<std::uint8_t> found = scanBytes(cText(bytes, "C:\\a\\Pic.BMP"));
    EXPECT_EQ(found, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
}

TEST(RoundTrip, ALiteralInTheDisplayNameAddsAByteInFront) {
  const std::string bytes = "\x10\x20";
  // The display name pic0x1f.bmp stands in the text ahead of the array, and the scanner reads 0x1f
  // there like any other literal.
  const std::vector<std::uint8_t> found = scanBytes(cText(bytes, "C:\\x\\PIC0X1F.bmp"));
  EXPECT_EQ(found, (std::vector<std::uint8_t>{0x1F, 0x10, 0x20}));
}

}  // namespace
}  // namespace brontel
