// The C-to-binary sweep of the CLI: byte literals anywhere, Brontel's string tables by their
// layout, and nothing else taken for a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// What to-bin says of `text`, or "" where it gives bytes.
std::string errorOf(const std::string& text, std::size_t perRead = SIZE_MAX) {
  try {
    toBin(text, perRead);
  } catch (const FileError& error) {
    return error.message(Messages::Language::English);
  }
  return "";
}

// Texts that begin like a string table but are none give what their literals give; a line of
// escape strings after any of them stands in no table, and is an error naming it, since its
// bytes would be lost.
TEST(CTextScanner, PartsOfTheTemplateGiveTheirLiteralsAndAStrayStringLineIsAnError) {
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"head without prologue", "const uint8_t A_Table[] =\r\n", ""},
      {"prologue without head", kPrologue + "const uint8_t A[] =\r\n", ""},
      {"a line within the prologue",
       "#if defined(__GNUC__) || defined(__clang__)\r\n0x01\r\n#pragma GCC diagnostic push\r\n"
       "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\r\n#endif\r\n"
       "const uint8_t A_Table[] =\r\n",
       "\x01"},
      {"a line between prologue and head", kPrologue + "\r\nconst uint8_t A0x07_Table[] =\r\n",
       "\x07"},
      {"a head that is no identifier", kPrologue + "const uint8_t A-B_Table[] =\r\n", ""},
      {"a brace head", kPrologue + "const uint8_t A_Table[] = {\r\n", ""},
      {"a head with spaces inside", kPrologue + "const  uint8_t A_Table[] =\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plain = c.text + "0x41, \"\\x42\" \"x\"\r\n";
    EXPECT_EQ(toBin(plain), c.bytes + "A");
    EXPECT_EQ(toBin(plain, 3), c.bytes + "A");
    const std::string stray = c.text + "  \"\\x41\\x42\";\r\n";
    const std::size_t line =
        static_cast<std::size_t>(std::count(c.text.begin(), c.text.end(), '\n')) + 1;
    for (const std::size_t perRead : {SIZE_MAX, std::size_t{3}}) {
      const std::string says = errorOf(stray, perRead);
      EXPECT_NE(says.find("line " + std::to_string(line) +
                          " holds string literals of \\xAB "
                          "escapes alone, outside any string table"),
                std::string::npos)
          << says;
    }
  }
  // A line of escapes longer than any held is refused too, whether it comes whole or in parts.
  std::string escapes = "\r\n\"";
  for (int i = 0; i < 20000; ++i) escapes += "\\x41";
  escapes += "\"\r\n";
  for (const std::size_t perRead : {SIZE_MAX, std::size_t{4096}}) {
    const std::string says = errorOf(escapes, perRead);
    EXPECT_TRUE(says.find("line 2 holds string literals") != std::string::npos ||
                says.find("line 2 is longer than 65536 characters and holds \\xAB escapes") !=
                    std::string::npos)
        << says;
  }
  EXPECT_EQ(toBin("0x41" + std::string(70000, ' ') + "0x42\r\n0x43"), "ABC");
}

// A text in the layout gives its bytes: with an attribute whose literals count, in lower case,
// with LF line ends, indented, with its literals split and joined as C reads them, and two
// tables in one text.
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
      {"indented, with blanks after",
       "  #if defined(__GNUC__) || defined(__clang__) \r\n\t#pragma GCC diagnostic push\r\n"
       "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\t\r\n #endif\r\n"
       "\tconst uint8_t A_Table[] = \r\n  \"\\x41\"\r\n\t\"\\x42\";  \r\n",
       "AB"},
      {"the head with the first literals",
       kPrologue + "const uint8_t A_Table[] = \"\\x41\"\r\n\"\\x42\";", "AB"},
      {"the whole table on the head's line",
       kPrologue + "const uint8_t A_Table[] =\"\\x41\" \"\\x42\";\r\n0x43", "ABC"},
      {"literals joined and split",
       kPrologue + "const uint8_t A_Table[] =\r\n\"\\x41\"\"\\x42\" \"\"\r\n\r\n\"\\x43\"\r\n;",
       "ABC"},
      {"65 escapes in a literal",
       kPrologue + "const uint8_t A_Table[] =\r\n\"" +
           [] {
             std::string escapes;
             for (int i = 0; i < 65; ++i) escapes += "\\x41";
             return escapes;
           }() +
           "\";\r\n",
       std::string(65, 'A')},
      {"a declaration of another table, whose name counts",
       "extern const uint8_t B0x02_Table[];\r\n" + kPrologue +
           "const uint8_t A0x01_Table[] =\r\n"
           "\"\\x41\\x42\";\r\n",
       std::string("\x02\x01", 2) + "AB"},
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
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"upper-case X", head + "\"\\x41\"\r\n\"\\X42\";\r\n",
       "is not in Brontel's layout on line 7"},
      {"three digits", head + "\"\\x414\";\r\n", "is not in Brontel's layout on line 6"},
      {"text after the end", head + "\"\\x41\"; 0x42\r\n", "is not in Brontel's layout on line 6"},
      {"a literal split inside", head + "\"\\x41\\x4\r\n2\";\r\n",
       "is not in Brontel's layout on line 6"},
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

// The bytes a C compiler puts in the table of `text`: every escape from the head's "=" to the ';'
// after it. A text that no longer compiles never reaches this, as to-bin refuses it.
std::string compilerBytes(const std::string& text) {
  const std::size_t head = text.find("File1_Table[] =");
  if (head == std::string::npos) return "";
  const std::size_t end = text.find(';', head);
  const std::string table = text.substr(head, end - head);
  std::string bytes;
  for (std::size_t at = table.find("\\x"); at != std::string::npos;
       at = table.find("\\x", at + 1)) {
    const std::string digits = table.substr(at + 2, 2);
    if (digits.size() == 2 && std::isxdigit(static_cast<unsigned char>(digits[0])) &&
        std::isxdigit(static_cast<unsigned char>(digits[1])))
      bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
  }
  return bytes;
}

// Edits of a string-form text, as a person or a formatter makes them. Those that keep what the
// compiler reads must give the asset's bytes; any other may be refused, but whatever to-bin
// gives is what the compiler reads: never other bytes without an error.
TEST(CTextScanner, EditsOfAStringTableGiveItsBytesOrAnErrorNeverOthers) {
  std::mt19937 random(7);
  auto pick = [&](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  auto isString = [](const std::string& line) { return !line.empty() && line.front() == '"'; };
  // Each edit changes `lines`, and says whether the compiler reads the same bytes after it.
  using Edit = bool (*)(std::vector<std::string>&, std::size_t, std::size_t);
  const std::pair<const char*, Edit> edits[] = {
      {"indent",
       [](std::vector<std::string>& lines, std::size_t at, std::size_t how) {
         lines[at] = (how % 2 ? "\t" : "  ") + lines[at];
         return true;
       }},
      {"blank after",
       [](std::vector<std::string>& lines, std::size_t at, std::size_t how) {
         lines[at] += how % 2 ? "\t" : " ";
         return true;
       }},
      {"lower case",
       [](std::vector<std::string>& lines, std::size_t at, std::size_t) {
         if (lines[at].front() == '"')
           std::transform(lines[at].begin(), lines[at].end(), lines[at].begin(), [](char c) {
             return c >= 'A' && c <= 'F' ? static_cast<char>(c + 32) : c;
           });
         return true;
       }},
      {"join",
       [](std::vector<std::string>& lines, std::size_t at, std::size_t how) {
         if (at + 1 >= lines.size()) return true;
         const bool keeps = lines[at + 1].front() == '"' &&
                            (lines[at].front() == '"' || lines[at].ends_with(" ="));
         lines[at] += (how % 2 ? " " : "") + lines[at + 1];
         lines.erase(lines.begin() + static_cast<long>(at) + 1);
         return keeps;
       }},
      {"split between escapes",
       [](std::vector<std::string>& lines, std::size_t at, std::size_t how) {
         const std::size_t escapes = lines[at].size() / 4;
         if (lines[at].front() != '"' || escapes < 2) return true;
         const std::size_t cut = 1 + 4 * (1 + how % (escapes - 1));
         if (cut >= lines[at].size() - 2) return true;
         std::string rest = lines[at].substr(cut);
         rest.insert(0, 1, '"');
         lines.insert(lines.begin() + static_cast<long>(at) + 1, rest);
         lines[at].resize(cut);
         lines[at] += '"';
         return true;
       }},
      {"split anywhere",
       [](std::vector<std::string>& lines, std::size_t at, std::size_t how) {
         const std::size_t cut = how % (lines[at].size() + 1);
         lines.insert(lines.begin() + static_cast<long>(at) + 1, lines[at].substr(cut));
         lines[at].resize(cut);
         return false;
       }},
      {"comment",
       [](std::vector<std::string>& lines, std::size_t at, std::size_t) {
         lines.insert(lines.begin() + static_cast<long>(at), "// a note: \"\\x42\"");
         return false;
       }},
      {"remove",
       [](std::vector<std::string>& lines, std::size_t at, std::size_t) {
         lines.erase(lines.begin() + static_cast<long>(at));
         return false;
       }},
  };
  for (const std::size_t size : {0, 1, 64, 100, 300}) {
    const std::string bytes = testing::randomBytes(size, static_cast<std::uint32_t>(size) + 1);
    const std::string text = cText(bytes, "a.bin", "File1", TableForm::String, size % 2 == 0);
    std::vector<std::string> original;
    for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
      end = text.find("\r\n", at);
      original.push_back(text.substr(at, end - at));
    }
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<std::string> lines = original;
      bool keeps = true;
      std::string done;
      for (int count = 1 + static_cast<int>(pick(3)); count > 0; --count) {
        const auto& [name, edit] = edits[pick(std::size(edits))];
        const std::size_t at = pick(lines.size());
        if (lines[at].empty()) continue;
        const bool kept = edit(lines, at, pick(1000));
        // Only edits within the table's text keep it for sure; elsewhere, the scanner may see
        // the prologue differently, which may only refuse.
        keeps = keeps && kept &&
                (isString(lines[std::min(at, lines.size() - 1)]) || std::string(name) == "indent" ||
                 std::string(name) == "blank after" || std::string(name) == "lower case");
        done += std::string(name) + " at " + std::to_string(at) + "; ";
      }
      const std::string lineEnd = pick(2) ? "\r\n" : "\n";
      std::string edited;
      for (const std::string& line : lines) edited += line + lineEnd;
      SCOPED_TRACE(std::to_string(size) + " bytes: " + done);
      try {
        const std::string got = toBin(edited, 1 + pick(200));
        EXPECT_TRUE(sameBytes(got, compilerBytes(edited)));
      } catch (const FileError& error) {
        EXPECT_FALSE(keeps) << error.message(Messages::Language::English);
      }
    }
  }
}

}  // namespace
}  // namespace brontel
