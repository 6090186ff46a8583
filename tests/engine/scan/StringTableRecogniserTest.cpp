// The recogniser of Brontel's string tables, line by line: its states through the template, what
// it leaves to the literal scanner, and where it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileError.h"
#include "scan/StringTableRecogniser.h"

namespace brontel {
namespace {

using State = StringTableRecogniser::State;

const std::vector<std::string> kTemplate = {
    "extern const uint8_t A_Table[];",
    "#if defined(__GNUC__) || defined(__clang__)",
    "#pragma GCC diagnostic push",
    "#pragma GCC diagnostic ignored \"-Woverlength-strings\"",
    "#endif",
    "const uint8_t A_Table[] __attribute__((aligned(4))) =",
    "\"\\x41\\x42\"",
    "\"\\x43\";",
    "#if defined(__GNUC__) || defined(__clang__)",
};

// The states after each line of the template, and the bytes each table line gives.
TEST(StringTableRecogniser, FollowsTheTemplateLineByLine) {
  StringTableRecogniser tables("t.c");
  const State after[] = {State::Outside,  State::Prologue, State::Prologue,
                         State::Prologue, State::Head,     State::Table,
                         State::Table,    State::Outside,  State::Prologue};
  std::string bytes;
  for (std::size_t at = 0; at < kTemplate.size(); ++at) {
    SCOPED_TRACE(kTemplate[at]);
    const StringTableRecogniser::Action action = tables.take(kTemplate[at] + "\r", at + 1);
    EXPECT_EQ(tables.state(), after[at]);
    if (action.tableBytes) bytes += tables.bytes();
    if (at == 5) {
      // The head: its name was declared before the prologue, so the scanner skips it once, and
      // sees the attribute up to the "=".
      EXPECT_EQ(action.skip, std::string("const uint8_t A_Table[]").size());
      EXPECT_EQ(action.scanEnd, kTemplate[at].size());
      EXPECT_EQ(tables.table(), "A_Table");
    }
    if (at == 6 || at == 7) {
      EXPECT_EQ(action.scanEnd, 0u);
    }
  }
  EXPECT_EQ(bytes, "ABC");
  EXPECT_FALSE(tables.idle());
  tables.take("int x;", 10);
  EXPECT_TRUE(tables.idle());
}

// Lines that begin, after any indentation, with no character of the template change nothing but
// to end what was begun, which is what lets the splitter pass them over unseen.
TEST(StringTableRecogniser, OnlyTheTemplatesFirstCharactersMatter) {
  for (const std::string& line : kTemplate) EXPECT_TRUE(StringTableRecogniser::mayMatter(line[0]));
  EXPECT_TRUE(StringTableRecogniser::mayMatter('"'));
  for (const char first : {'0', '/', '}', 'Q', '\r', 'u', ' ', '\t'})
    EXPECT_FALSE(StringTableRecogniser::mayMatter(first)) << first;
}

// Within a table every line is more of it or an error; the end of the text within one is an
// error; an overlong line is an error in a table or with escapes, and a fresh start elsewhere.
TEST(StringTableRecogniser, RefusesWhatItCannotRead) {
  auto opened = [] {
    StringTableRecogniser tables("t.c");
    for (std::size_t at = 1; at <= 5; ++at) tables.take(kTemplate[at], at);
    return tables;
  };
  StringTableRecogniser tables = opened();
  EXPECT_THROW(tables.take("0x41,", 7), FileError);
  tables = opened();
  EXPECT_THROW(tables.finish(6), FileError);
  tables = opened();
  EXPECT_THROW(tables.takeOverlong("\"\\x41", 7, 4), FileError);

  StringTableRecogniser outside("t.c");
  EXPECT_THROW(outside.takeOverlong("x = \"\\x41", 1, 4), FileError);
  outside.take(kTemplate[1], 1);
  outside.takeOverlong("0x41, 0x42", 2, 4);
  EXPECT_EQ(outside.state(), State::Outside);
  EXPECT_NO_THROW(outside.finish(2));
  EXPECT_THROW(outside.take("  \"  .incbin \\\"/a\\\\040b.bin\\\"\\n\"", 3), FileError);
  EXPECT_THROW(outside.take("#embed \"a.bin\" if_empty(0)", 4), FileError);
}

}  // namespace
}  // namespace brontel
