// The C-to-binary sweep of the CLI: byte literals anywhere, Brontel's string tables by their
// layout, and nothing else taken for a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConversionPass.h"
#include "FileError.h"
#include "MemorySource.h"
#include "TempDir.h"
#include "TestSinks.h"
#include "ctext/CArrayWriter.h"
#include "scan/CTextScanner.h"

namespace brontel {
namespace {

using testing::MemoryLines;
using testing::MemorySource;
using testing::RecordingProgress;

class StringSink : public ByteSink {
 public:
  void write(const char* data, std::size_t size) override { bytes.append(data, size); }
  std::string bytes;
};

// What to-c writes for `bytes` shown as `shown`: the lines, each ended by CR LF.
std::string cText(const std::string& bytes, const std::string& shown, const std::string& name,
                  TableForm form, bool header) {
  MemorySource source(bytes);
  MemoryLines preview, lines;
  RecordingProgress progress;
  CArrayStyle style;
  style.form = form;
  style.externTable = header;
  CArrayWriter writer(style);
  ConversionPass(shown, source, bytes.size(), writer, name, {preview, lines, progress});
  std::string text;
  for (const std::string& line : lines.lines) text += line + "\r\n";
  return text;
}

// What to-bin gives for `text`, read `perRead` bytes at a time.
std::string toBin(const std::string& text, std::size_t perRead = SIZE_MAX) {
  MemorySource source(text, perRead);
  StringSink found;
  CTextScanner scanner(found, "t.c");
  MemoryLines preview, listing;
  RecordingProgress progress;
  ConversionPass("t.c", source, text.size(), scanner, "", {preview, listing, progress});
  EXPECT_EQ(scanner.bytesFound(), found.bytes.size());
  return found.bytes;
}

// Equal bytes, or where they part, without printing megabytes.
::testing::AssertionResult sameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure()
         << got.size() << " bytes, want " << want.size() << "; they differ from offset " << at;
}

// to-bin of to-c gives the asset's bytes, plus a byte for each literal in the names: the file
// name's and the array name's in front of them (once; with a header three times, as its
// declarations name the table and the descriptor), and the array name's twice after them,
// from the descriptor. The list and string forms give the same.
TEST(CTextScanner, ToBinOfToCGivesTheAssetsBytesForListAndString) {
  struct Names {
    std::string shown, array, fileLiterals, nameLiterals;
  };
  const Names namings[] = {{"a.bin", "File1", "", ""},
                           {"pic0x1f.bmp", "pic0x1F", "\x1F", "\x1F"},
                           {"x0x410x42.wav", "n0xAB0x0c", "\x41\x42", "\xAB\x0C"}};
  for (const std::size_t size : {0, 1, 63, 64, 65, 4096, 1024 * 1024 + 1}) {
    const std::string bytes = testing::randomBytes(size);
    for (const Names& names : namings) {
      for (const bool header : {false, true}) {
        std::string nameTimes;
        for (int i = 0; i < (header ? 3 : 1); ++i) nameTimes += names.nameLiterals;
        const std::string expected =
            names.fileLiterals + nameTimes + bytes + names.nameLiterals + names.nameLiterals;
        for (const TableForm form : {TableForm::List, TableForm::String}) {
          SCOPED_TRACE(std::to_string(size) + " bytes, " + names.shown + ", " +
                       std::string(nameOf(form)) + (header ? ", header" : ""));
          const std::string text = cText(bytes, names.shown, names.array, form, header);
          EXPECT_TRUE(sameBytes(toBin(text), expected));
          if (size <= 4096) {
            EXPECT_TRUE(sameBytes(toBin(text, 7), expected));
          }
        }
      }
    }
  }
}

const std::string kPrologue =
    "#if defined(__GNUC__) || defined(__clang__)\r\n#pragma GCC diagnostic push\r\n"
    "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\r\n#endif\r\n";

// Texts that begin like a string table but are none give what their literals give.
TEST(CTextScanner, TextsThatOnlyLookLikeAStringTableGiveTheirLiterals) {
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
  };
  const std::string row = "\"\\x41\\x42\";\r\n";
  const Case cases[] = {
      {"head without prologue", "const uint8_t A_Table[] =\r\n" + row, ""},
      {"prologue without head", kPrologue + "const uint8_t A[] =\r\n" + row, ""},
      {"a line within the prologue",
       "#if defined(__GNUC__) || defined(__clang__)\r\n0x01\r\n#pragma GCC diagnostic push\r\n"
       "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\r\n#endif\r\n"
       "const uint8_t A_Table[] =\r\n" +
           row,
       "\x01"},
      {"a line between prologue and head",
       kPrologue + "\r\nconst uint8_t A0x07_Table[] =\r\n" + row, "\x07"},
      {"a head that is no identifier", kPrologue + "const uint8_t A-B_Table[] =\r\n" + row, ""},
      {"a brace head", kPrologue + "const uint8_t A_Table[] = {\r\n" + row, ""},
      {"a declaration of another table",
       "extern const uint8_t B0x02_Table[];\r\n" + kPrologue + "const uint8_t A0x01_Table[] =\r\n" +
           row,
       std::string("\x02\x01", 2) + "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toBin(c.text), c.bytes);
    EXPECT_EQ(toBin(c.text, 3), c.bytes);
  }
}

// A text in the layout gives its bytes: with an attribute whose literals count, in lower case,
// with LF line ends, and two tables in one text.
TEST(CTextScanner, StringTablesInTheLayoutGiveTheirBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"an attribute",
       kPrologue +
           "const uint8_t A_Table[] __attribute__((section(\".s0x05\"), aligned(4))) =\r\n\"\\x41"
           "\";\r\n",
       "\x05\x41"},
      {"lower-case digits", kPrologue + "const uint8_t A_Table[] =\r\n\"\\xab\\xCd\";\r\n",
       "\xAB\xCD"},
      {"LF line ends",
       "#if defined(__GNUC__) || defined(__clang__)\n#pragma GCC diagnostic push\n"
       "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n#endif\n"
       "const uint8_t A_Table[] =\n\"\\x41\"\n\"\\x42\";\n0x43",
       "ABC"},
      {"two tables",
       kPrologue + "const uint8_t A_Table[] =\r\n\"\\x41\";\r\n" + kPrologue +
           "const uint8_t B_Table[] =\r\n\"\";\r\n" + kPrologue +
           "const uint8_t C_Table[] =\r\n\"\\x43\";",
       "AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toBin(c.text), c.bytes);
    EXPECT_EQ(toBin(c.text, 5), c.bytes);
  }
}

// A table that begins in the layout and does not end in it is an error that names the line:
// no bytes from the rest of it pass for the asset.
TEST(CTextScanner, ATableThatLeavesTheLayoutIsAnErrorNamingTheLine) {
  const std::string head = kPrologue + "const uint8_t A_Table[] =\r\n";  // the head is line 5
  const std::string full(64 * 4, 'x');
  std::string line65 = "\"";
  for (int i = 0; i < 65; ++i) line65 += "\\x41";
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"upper-case X", head + "\"\\x41\"\r\n\"\\X42\";\r\n",
       "is not in Brontel's layout on line 7"},
      {"65 escapes", head + line65 + "\";\r\n", "is not in Brontel's layout on line 6"},
      {"no closing quote", head + "\"\\x41\r\n", "is not in Brontel's layout on line 6"},
      {"a comment", head + "\"\\x41\" /* 0x42 */\r\n\"\";\r\n",
       "is not in Brontel's layout on line 6"},
      {"a short escape", head + "\"\\x4\";\r\n", "is not in Brontel's layout on line 6"},
      {"the text ends", head + "\"\\x41\"\r\n",
       "has no last line '\";' before the text ends "
       "after line 6"},
      {"the text ends in a line", head + "\"\\x41\"", "ends after line 6"},
      {"an overlong line", head + "\"" + std::string(70000, 'x'),
       "is not in Brontel's layout on line 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t perRead : {SIZE_MAX, std::size_t{4}}) {
      try {
        toBin(c.text, perRead);
        ADD_FAILURE() << "no error";
      } catch (const FileError& error) {
        const std::string message = error.message(Messages::Language::English);
        EXPECT_NE(message.find("the string table A_Table that begins on line 5 "),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
      }
    }
  }
}

}  // namespace
}  // namespace brontel
