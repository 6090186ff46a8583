/*
 * Runs whole conversions in memory and compares the C text that comes out with expected lines,
 * most of them picked by index. The convert helper joins a byte source, a CArrayWriter and
 * collecting sinks through one ConversionPass and hands back the listing. The indexes depend on
 * the layout: an include block shifts everything after it by six lines, and each started group of
 * 16 bytes adds one row. The last test feeds ByteRowWriter directly, without a pass.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Contact.h"
#include "ConversionPass.h"
#include "GoldenTexts.h"
#include "MemorySource.h"
#include "TestSinks.h"
#include "ctext/ByteRowWriter.h"
#include "ctext/CArrayWriter.h"

namespace brontel {
namespace {

using testing::MemoryLines;
using testing::MemorySource;
using testing::RecordingProgress;

const std::string kSep = "//" + std::string(62, '-');

std::vector<std::string> convert(const std::string& path, const std::string& bytes,
                                 const std::string& arrayName = "File1") {
  MemoryLines preview;
  MemoryLines listing;
  RecordingProgress progress;
  MemorySource source(bytes);
  CArrayWriter writer;
  // The pass does its work while it is constructed, so the temporary is enough and the listing is
  // complete on the next line. Windows path rules make the backslash a separator.
  ConversionPass(path, source, bytes.size(), writer, arrayName, {preview, listing, progress},
                 PathRules::windows());
  return listing.lines;
}

TEST(WriteCArray, TwentyByteWavGivesTheWholeText) {
  std::string bytes;
  for (int i = 0; i < 20; ++i) bytes += static_cast<char>(i * 13);
  std::vector<std::string> expected;
  const std::string golden = testing::withLineEnds(testing::kGoldenSoundC, "\n");
  // The golden text has to end with a line end. Without one, find gives npos, npos + 1 wraps to 0,
  // and the loop would start again from the top.
  for (std::size_t at = 0; at < golden.size(); at = golden.find('\n', at) + 1)
    expected.push_back(golden.substr(at, golden.find('\n', at) - at));
  EXPECT_EQ(convert("C:\\Sounds\\sound.wav", bytes), expected);
}

struct KindCase {
  const char* name;
  const char* path;
  const char* include;  // empty: no include block
  const char* heading;
  const char* typeLine;
  const char* tableLine;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase; failures then show the case's name.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class FileKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileKinds, ChoseIncludeAndStructureByExtensionAsTyped) {
  const KindCase& c = GetParam();
  const std::vector<std::string> lines = convert(c.path, "\x01");
  const bool hasInclude = *c.include != '\0';
  // One input byte gives one row: 25 lines without an include block, 31 with its six lines.
  ASSERT_EQ(lines.size(), hasInclude ? 31u : 25u);
  if (hasInclude) {
    EXPECT_EQ(lines[8], "// Includes");
    EXPECT_EQ(lines[10], c.include);
  } else {
    EXPECT_EQ(lines[8], "// File-Daten");
  }
  // The structure is the last eight lines, so counting from the end gives the same places with and
  // without an include block.
  const std::size_t tail = lines.size() - 8;
  EXPECT_EQ(lines[tail + 1], c.heading);
  EXPECT_EQ(lines[tail + 3], c.typeLine);
  EXPECT_EQ(lines[tail + 4], c.tableLine);
}

// Upper case and "jpeg" must fall through to the unknown kind. In the last case the only dot
// belongs to a directory, which must not count as an extension.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FileKinds,
    ::testing::Values(
        KindCase{"Bmp", "C:\\p\\a.bmp", "#include \"..\\stm32_qk_graphic.h\"",
                 "// Picture-Struktur", "QK_Picture File1 = {", "  File1_Table, // Picture-Daten"},
        KindCase{"Jpg", "C:\\p\\a.jpg", "#include \"..\\stm32_qk_graphic.h\"",
                 "// Picture-Struktur", "QK_Picture File1 = {", "  File1_Table, // Picture-Daten"},
        KindCase{"Mp3", "C:\\p\\a.mp3", "#include \"..\\stm32_qk_cs43l22_mp3.h\"",
                 "// MP3-Struktur", "QK_MP3 File1 = {", "  File1_Table, // Audio-Daten"},
        KindCase{"UpperBmp", "C:\\p\\LOGO.BMP", "", "// Unbekannte-Struktur",
                 "QK_Unknown File1 = {", "  File1_Table, // Daten"},
        KindCase{"Jpeg", "C:\\p\\a.jpeg", "", "// Unbekannte-Struktur", "QK_Unknown File1 = {",
                 "  File1_Table, // Daten"},
        KindCase{"NoExtension", "C:\\old.wav\\data", "", "// Unbekannte-Struktur",
                 "QK_Unknown File1 = {", "  File1_Table, // Daten"}),
    [](const auto& info) { return info.param.name; });

TEST(WriteCArray, UpperCaseNameShowsLowerCaseButKindStaysUnknown) {
  const std::vector<std::string> lines = convert("C:\\Bilder\\LOGO.BMP", "");
  EXPECT_EQ(lines[10], "// Source-File : logo.bmp");
  EXPECT_EQ(lines[17], "// Unbekannte-Struktur");
}

TEST(WriteCArray, EmptySourceClosesTheArrayAtOnce) {
  const std::vector<std::string> lines = convert("C:\\a.bmp", "");
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[18], "const uint8_t File1_Table[] = {");
  EXPECT_EQ(lines[19], "};");
  EXPECT_EQ(lines[27], "  0,         // Anzahl der Bytes");
}

TEST(WriteCArray, EmptyArrayNameIsWrittenUnchanged) {
  const std::vector<std::string> lines = convert("C:\\a.bin", "A", "");
  EXPECT_EQ(lines[12], "const uint8_t _Table[] = {");
  EXPECT_EQ(lines[20], "QK_Unknown  = {");
  EXPECT_EQ(lines[21], "  _Table, // Daten");
}

TEST(WriteCArray, RowsHoldSixteenEntriesAndEveryRowEndsWithAComma) {
  for (std::size_t size : {15u, 16u, 17u, 32u, 33u}) {
    SCOPED_TRACE(size);
    const std::vector<std::string> lines = convert("C:\\a.bin", std::string(size, '\xAB'));
    const std::size_t rows = (size + 15) / 16;
    ASSERT_EQ(lines.size(), 24 + rows);
    for (std::size_t r = 0; r < rows; ++r) {
      // The last row takes what is left, from 1 to 16. For size 16 this gives 15 % 16 + 1 = 16,
      // where size % 16 would give 0; for 33 it gives 1.
      const std::size_t entries = r + 1 < rows ? 16 : (size - 1) % 16 + 1;
      std::string expected;
      for (std::size_t e = 0; e < entries; ++e) expected += "0xAB,";
      EXPECT_EQ(lines[13 + r], expected);
    }
    EXPECT_EQ(lines[13 + rows], "};");
  }
}

TEST(ByteRowWriter, WritesEveryByteValueAsTwoUpperCaseDigits) {
  MemoryLines listing;
  ByteRowWriter rows(listing);
  for (int b = 0; b < 256; ++b) rows.add(static_cast<std::uint8_t>(b));
  rows.finish();
  ASSERT_EQ(listing.lines.size(), 16u);
  for (int b = 0; b < 256; ++b) {
    char expected[8];
    std::snprintf(expected, sizeof expected, "0x%02X,", b);
    EXPECT_EQ(listing.lines[b / 16].substr((b % 16) * 5, 5), expected);
  }
}

}  // namespace
}  // namespace brontel
