// The fast forms of the hex text against their plain references: every byte value, every
// alignment, and every character of an entry made wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "ctext/HexText.h"

namespace brontel {
namespace {

std::vector<std::uint8_t> someBytes(std::size_t count, std::uint32_t seed) {
  const std::string random = testing::randomBytes(count, seed);
  return {random.begin(), random.end()};
}

TEST(HexText, FastFormsWriteWhatThePlainOnesWrite) {
  std::vector<std::uint8_t> every(256);
  for (int b = 0; b < 256; ++b) every[b] = static_cast<std::uint8_t>(b);
  for (const std::vector<std::uint8_t>& bytes : {every, someBytes(16 * 37, 5)}) {
    for (std::size_t align = 0; align < 16; ++align) {
      const std::size_t rows = (bytes.size() - align) / 16;
      std::string fast(rows * HexText::kRowLineChars + align, '?'), plain = fast;
      HexText::putRows(fast.data() + align, bytes.data() + align, rows);
      HexText::putRowsPlain(plain.data() + align, bytes.data() + align, rows);
      EXPECT_EQ(fast, plain) << "rows, alignment " << align;
      std::string fastEscapes(rows * 16 * 4 + align, '?'), plainEscapes = fastEscapes;
      HexText::putEscapes(fastEscapes.data() + align, bytes.data() + align, rows * 16);
      HexText::putEscapesPlain(plainEscapes.data() + align, bytes.data() + align, rows * 16);
      EXPECT_EQ(fastEscapes, plainEscapes) << "escapes, alignment " << align;
    }
  }
  std::string row(HexText::kRowLineChars, '?');
  const std::uint8_t sixteen[16] = {0x00, 0x0F, 0xF0, 0xFF, 0x12, 0xAB, 0x9A, 0x7E,
                                    0x01, 0x10, 0x80, 0x7F, 0xC3, 0x3C, 0x55, 0xAA};
  HexText::putRows(row.data(), sixteen, 1);
  EXPECT_EQ(row,
            "0x00,0x0F,0xF0,0xFF,0x12,0xAB,0x9A,0x7E,0x01,0x10,0x80,0x7F,0xC3,0x3C,0x55,0xAA,"
            "\r\n");
}

// Reading back: the fast and plain forms agree on the written text, on it in lower case and
// with "0X", and on every single character made wrong, at every alignment.
TEST(HexText, FastReadingAgreesWithThePlainOne) {
  const std::vector<std::uint8_t> bytes = someBytes(16, 7);
  std::string row(HexText::kRowLineChars + 2, ' '), escapes(64, ' ');
  HexText::putRows(row.data(), bytes.data(), 1);
  HexText::putEscapes(escapes.data(), bytes.data(), 16);
  row.resize(HexText::kRowChars);
  std::string lower = row, upperX = row, lowerEscapes = escapes;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t i = 1; i < upperX.size(); i += 5) upperX[i] = 'X';
  for (std::size_t i = 0; i < lowerEscapes.size(); ++i) {
    if (i % 4 >= 2) {
      lowerEscapes[i] =
          static_cast<char>(std::tolower(static_cast<unsigned char>(lowerEscapes[i])));
    }
  }
  auto agree = [](const std::string& text, bool isRow, bool expected, const char* what) {
    for (std::size_t align = 0; align < 16; ++align) {
      std::string shifted(align, '#');
      shifted += text;
      std::uint8_t fast[16] = {}, plain[16] = {};
      const bool fastTook = isRow ? HexText::takeRow(shifted.data() + align, fast)
                                  : HexText::takeEscapes(shifted.data() + align, fast);
      const bool plainTook = isRow ? HexText::takeRowPlain(shifted.data() + align, plain)
                                   : HexText::takeEscapesPlain(shifted.data() + align, plain);
      EXPECT_EQ(fastTook, plainTook) << what << ", alignment " << align;
      EXPECT_EQ(fastTook, expected) << what;
      if (fastTook) {
        EXPECT_EQ(std::string(fast, fast + 16), std::string(plain, plain + 16)) << what;
      }
    }
  };
  agree(row, true, true, "a row");
  agree(lower, true, true, "a row in lower case");
  agree(upperX, true, true, "a row with 0X");
  agree(escapes, false, true, "escapes");
  agree(lowerEscapes, false, true, "escapes in lower case");
  // Every character made wrong in turn, by characters that are close to a right one.
  for (const char wrong : {'g', 'G', '/', ':', '@', '`', 'y', '.', 'X', '\0', '\xB0'}) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::string broken = row;
      if (broken[i] == wrong) continue;
      broken[i] = wrong;
      const bool stillRow =
          (i % 5 == 1 && (wrong | 0x20) == 'x') ||
          (i % 5 >= 2 && i % 5 <= 3 && std::isxdigit(static_cast<unsigned char>(wrong)));
      agree(broken, true, stillRow, "a broken row");
    }
    for (std::size_t i = 0; i < escapes.size(); ++i) {
      std::string broken = escapes;
      if (broken[i] == wrong) continue;
      broken[i] = wrong;
      const bool stillEscapes = i % 4 >= 2 && std::isxdigit(static_cast<unsigned char>(wrong));
      agree(broken, false, stillEscapes, "broken escapes");
    }
  }
}

// Whole lines of rows and of string escapes: the fast and plain loops stop at the same line, on
// CR LF and LF, at a line that breaks the layout, at the limit and at the end of the text.
TEST(HexText, WholeLinesStopWhereThePlainLoopsStop) {
  const std::vector<std::uint8_t> bytes = someBytes(16 * 6, 9);
  std::string rows, strings;
  for (std::size_t r = 0; r < 6; ++r) {
    std::string row(HexText::kRowLineChars, ' ');
    HexText::putRows(row.data(), bytes.data() + 16 * r, 1);
    if (r == 2) row.erase(80, 1);  // LF alone
    rows += row;
  }
  for (std::size_t l = 0; l < 3; ++l) {
    std::string escapes(256, ' ');
    HexText::putEscapes(escapes.data(), bytes.data() + (l % 2) * 16, 64);
    strings += "\"" + escapes + (l == 1 ? "\"\n" : "\"\r\n");
  }
  struct Case {
    const char* what;
    std::string text;
    bool strings;
    std::size_t limit;
  };
  std::string brokenRow = rows, brokenString = strings, lastString = strings;
  brokenRow[82 * 3 + 40] = 'g';
  brokenString[300] = 'q';
  lastString.replace(lastString.size() - 2, 2, ";\r");
  for (const Case& c : {Case{"rows", rows, false, 100}, Case{"rows, limited", rows, false, 4},
                        Case{"a broken row", brokenRow, false, 100},
                        Case{"rows cut short", rows.substr(0, 82 * 5 + 40), false, 100},
                        Case{"string lines", strings, true, 100},
                        Case{"a broken string line", brokenString, true, 100},
                        Case{"a last line", lastString, true, 100}}) {
    std::vector<std::uint8_t> fast(64 * 8), plain(64 * 8);
    std::size_t fastTaken = 0, plainTaken = 0;
    const std::size_t fastLines =
        c.strings
            ? HexText::takeStringLines(c.text.data(), c.text.size(), fast.data(), c.limit,
                                       fastTaken)
            : HexText::takeRowLines(c.text.data(), c.text.size(), fast.data(), c.limit, fastTaken);
    const std::size_t plainLines =
        c.strings ? HexText::takeStringLinesPlain(c.text.data(), c.text.size(), plain.data(),
                                                  c.limit, plainTaken)
                  : HexText::takeRowLinesPlain(c.text.data(), c.text.size(), plain.data(), c.limit,
                                               plainTaken);
    EXPECT_EQ(fastLines, plainLines) << c.what;
    EXPECT_EQ(fastTaken, plainTaken) << c.what;
    // Only the bytes of the lines taken count; after them either may have written more.
    fast.resize(fastLines * (c.strings ? 64 : 16));
    plain.resize(plainLines * (c.strings ? 64 : 16));
    EXPECT_EQ(fast, plain) << c.what;
  }
}

// The digits of records: the fast and plain forms agree on the bytes, their sum and every
// wrong character, for every count of pairs the loops treat apart (under 16, 16, and more with
// a rest that the last vector overlaps).
TEST(HexText, FastDigitsAgreeWithThePlainOnes) {
  const std::vector<std::uint8_t> bytes = someBytes(260, 3);
  std::string digits;
  for (const std::uint8_t byte : bytes) {
    digits += "0123456789ABCDEF"[byte >> 4];
    digits += "0123456789abcdef"[byte & 15];
  }
  for (const std::size_t pairs : {0, 1, 5, 15, 16, 17, 21, 31, 32, 37, 260}) {
    std::uint8_t fast[260] = {}, plain[260] = {}, fastSum = 1, plainSum = 2;
    ASSERT_TRUE(HexText::takeDigits(digits.data(), pairs, fast, fastSum)) << pairs;
    ASSERT_TRUE(HexText::takeDigitsPlain(digits.data(), pairs, plain, plainSum)) << pairs;
    EXPECT_EQ(std::string(fast, fast + pairs), std::string(plain, plain + pairs)) << pairs;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(pairs)),
              std::string(fast, fast + pairs));
    EXPECT_EQ(fastSum, plainSum) << pairs;
    for (std::size_t i = 0; i < 2 * pairs; ++i) {
      for (const char wrong : {'g', '/', ':', '@', '`', '\0', '\xB0'}) {
        std::string broken = digits;
        broken[i] = wrong;
        EXPECT_FALSE(HexText::takeDigits(broken.data(), pairs, fast, fastSum)) << pairs << i;
        EXPECT_FALSE(HexText::takeDigitsPlain(broken.data(), pairs, plain, plainSum));
      }
    }
  }
}

}  // namespace
}  // namespace brontel
