// Uses that once compiled wrong bytes, destroyed a file or printed what the user did not ask for:
// each case is the fixture that showed it, run through the shell as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CliRun.h"
#include "TempDir.h"

namespace brontel {
namespace {

using testing::readFile;
using testing::shellWord;
using testing::TempDir;

// What one run leaves behind: the exit code of the shell, or -1 where the shell did not exit
// normally, and the whole of standard error.
struct Shell {
  int status;
  std::string err;
};

// Runs `line` in `dir` through the shell; "$CLI" is brontel-cli. Standard error is returned,
// standard output goes where the line sends it.
Shell shell(const TempDir& dir, const std::string& line) {
  // The file lies in the test's own folder, so a case must not use this name. It is removed after
  // reading, and the next run starts without it.
  const std::string err = dir.file(".stderr");
  // The braces put one redirection around the whole line, so a chain joined with && has the
  // messages of all its commands in one file. The " ; " before the closing brace is needed, as the
  // shell knows the brace only at the start of a command. CLI is set in the same shell and the
  // cases use it unquoted, so the program's path must hold no blanks.
  const std::string command = "cd " + shellWord(dir.path().string()) +
                              " && CLI='" BRONTEL_CLI_PATH "' && { " + line + " ; } 2>" +
                              shellWord(err);
  const int raw = std::system(command.c_str());
  // The raw value of std::system is a wait status, not an exit code. -1 equals no status that a
  // case expects, so a shell ended by a signal fails the test.
  Shell result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(err)};
  std::filesystem::remove(err);
  return result;
}

// One row of a table: a label for failures, the shell line to run in the fixture folder, and what
// must come of it. `line` and `err` are strings because some rows are put together from computed
// parts.
struct Case {
  const char* what;
  std::string line;
  int status;
  std::string err;  // what standard error starts with, after "brontel-cli: "
};

// All cases share one folder. Arguments that are refused end with status 2, a file that cannot be
// opened or created with status 1, and in both cases the inputs must keep their bytes and no
// output may appear.
TEST(CliSafety, RefusedBeforeAnythingIsWritten) {
  TempDir dir;
  const std::string wav = testing::randomBytes(5000, 7);
  // It holds two byte literals, so a to-bin that went ahead would write the two bytes "AB" into
  // text.c, and the comparison after the run would show it.
  const std::string text = "const uint8_t x[] = {0x41,0x42};\r\n";
  // The three pieces below build expected messages. With "loop.wav" between them, `same` and
  // `grows` read: standard output is the input 'loop.wav' itself: the output would grow or
  // overwrite its input.
  const std::string same = "standard output is the input '";
  const std::string grows = "' itself: the output would grow or overwrite its input";
  const std::string noBytes = " hold no bytes, are thread-local or are never loaded";
  for (const Case& c : {
           // The redirections that reach an input are >> and 1<>, which open the file without
           // emptying it. With a plain > the shell would cut the file to nothing before
           // brontel-cli starts, and no check in the program could keep its bytes.
           Case{"appending to-c to its input", "$CLI to-c loop.wav >> loop.wav", 2,
                same + "loop.wav" + grows},
           Case{"to-c over its input in place", "$CLI to-c loop.wav 1<> loop.wav", 2,
                same + "loop.wav" + grows},
           Case{"to-c of standard input appended to it", "$CLI to-c - < loop.wav >> loop.wav", 2,
                same + "stdin" + grows},
           Case{"to-c -o - to its input", "$CLI to-c loop.wav -o - >> loop.wav", 2,
                same + "loop.wav" + grows},
           Case{"appending to-bin to its input", "$CLI to-bin text.c >> text.c", 2,
                same + "text.c" + grows},
           Case{"to-bin over its input through a link", "$CLI to-bin link.c 1<> text.c", 2,
                same + "link.c" + grows},
           Case{"to-c of standard input over it", "$CLI to-c - -o loop.wav < loop.wav", 2,
                "'loop.wav' and 'stdin' are the same file: the output would replace its input"},
           Case{"to-bin of standard input over it", "$CLI to-bin - -o text.c < text.c", 2,
                "'text.c' and 'stdin' are the same file"},
           Case{"a header over standard input", "$CLI to-c - -o pair.c --header < pair.h", 2,
                "'pair.h' and 'stdin' are the same file"},
           Case{"a .bss section", "$CLI to-c loop.wav --table-form incbin --section .bss", 2,
                "invalid --section '.bss': sections named .bss, .sbss, .lbss, .tbss, .tdata or "
                ".noinit (or their .NAME. children), .gnu.linkonce.b., .sb., .lb., .tb. or .td. "
                "and on Mach-O __bss, __common, __thread_bss, __thread_data or __thread_vars" +
                    noBytes},
           Case{"a linkonce large bss",
                "$CLI to-c loop.wav --table-form incbin --section "
                ".gnu.linkonce.lb.x",
                2, "invalid --section '.gnu.linkonce.lb.x'"},
           Case{"a linkonce tdata", "$CLI to-c loop.wav --section .gnu.linkonce.td.x", 2,
                "invalid --section '.gnu.linkonce.td.x'"},
           Case{"a Mach-O name of 17 characters",
                "$CLI to-c loop.wav --table-form incbin --section __TEXT,abcdefghijklmnopq", 2,
                "invalid --section '__TEXT,abcdefghijklmnopq': a Mach-O segment or section name "
                "has at most 16 characters"},
           Case{"a batch name that does not fit its folder",
                "$CLI to-c q.wav " + std::string(255, 'z') + " -d out", 1,
                "cannot create 'out/" + std::string(255, 'z') + ".c': File name too long"},
           Case{"a .noinit child", "$CLI to-c loop.wav --section .noinit.x", 2,
                "invalid --section '.noinit.x'"},
           Case{"a .tdata section", "$CLI to-c loop.wav --table-form string --section .tdata", 2,
                "invalid --section '.tdata'"},
           Case{"a linkonce bss", "$CLI to-c loop.wav --section .gnu.linkonce.sb.x", 2,
                "invalid --section '.gnu.linkonce.sb.x'"},
           Case{"a Mach-O zero-fill section", "$CLI to-c loop.wav --section __DATA,__bss", 2,
                "invalid --section '__DATA,__bss'"},
           Case{"a Mach-O thread-local section",
                "$CLI to-c loop.wav --table-form incbin --section __DATA,__thread_data", 2,
                "invalid --section '__DATA,__thread_data'"},
           Case{"a header named stdint.h", "$CLI to-c loop.wav --header -o stdint.c", 2,
                "the header 'stdint.h' would shadow <stdint.h> on the include path; choose "
                "another output name with -o"},
           Case{"a header named Time.h", "$CLI to-c loop.wav --header -o Time.c", 2,
                "the header 'Time.h' would shadow <time.h>"},
           Case{"a header named as the library's",
                "$CLI to-c loop.wav --header -o stm32_qk_graphic.c", 2,
                "the header 'stm32_qk_graphic.h' would shadow <stm32_qk_graphic.h>"},
           Case{"a batch header named stdio.h",
                "mkdir -p out && $CLI to-c stdio.bmp --header -d out", 2,
                "the header 'out/stdio.h' would shadow <stdio.h> on the include path; rename "
                "the file, or convert it alone with -o"},
           Case{"a CMake NAME that shadows", "$CLI name stdint.bmp --header --cmake", 2,
                "the header 'stdint.h' would shadow <stdint.h> on the include path; give "
                "brontel_add_asset another NAME"},
           Case{"an embed path ending in a backslash",
                "$CLI to-c loop.wav --table-form embed --asset-path 'dir\\'", 2,
                "#embed cannot name 'dir\\', which holds a quote, a control character or a "
                "trigraph, or ends in a backslash: use --table-form incbin"},
           Case{"a header name that does not fit its folder",
                "$CLI to-c loop.wav --header -o " + std::string(254, 'y'), 1,
                "cannot create '" + std::string(254, 'y') + ".h': File name too long"},
           Case{"name with -o", "$CLI name loop.wav -o y", 2, "unknown option '-o'"},
           Case{"name of standard input", "$CLI name -", 2,
                "name needs INPUT as a file name: standard input has no name"},
           Case{"--output= names the option given", "$CLI to-c loop.wav --output=", 2,
                "option '--output' needs a file name"},
           Case{"--dir= names the option given", "$CLI to-c loop.wav --dir=", 2,
                "option '--dir' needs a folder"},
           Case{"a name that forges a line", "$CLI to-c \"$(printf 'no\\033[2J\\nfake: x.wav')\"",
                1, "cannot open 'no\\x1B[2J\\x0Afake: x.wav': "},
           Case{"a name that is no UTF-8", "$CLI to-c \"$(printf 'no\\377\\a.wav')\"", 1,
                "cannot open 'no\\xFF\\x07.wav': "},
           Case{"a value that rings the bell", "$CLI to-c loop.wav --name \"$(printf 'a\\a')\"", 2,
                "invalid --name 'a\\x07': "},
       }) {
    SCOPED_TRACE(c.what);
    // The fixtures are written anew for each case, so a case that damages one fails alone and does
    // not spoil those after it.
    dir.write("loop.wav", wav);
    dir.write("stdio.bmp", "x");
    dir.write("stdint.bmp", "x");
    dir.write("text.c", text);
    dir.write("pair.h", text);
    dir.write("q.wav", "RIFF");
    // 255 bytes is the usual limit for one file name, so this input can exist, but its output,
    // with ".c" added, would need 257.
    dir.write(std::string(255, 'z'), "RIFF");
    std::filesystem::create_directories(dir.file("out"));
    // This is where the batch case would put the output of q.wav, its first input. The text must
    // still be there afterwards: the second input's impossible name has to stop the batch before
    // the first output is replaced.
    dir.write("out/q.c", text);
    // create_symlink throws if the name is taken, as it is from the second case on. Removing the
    // link leaves text.c alone, and removing a missing file is no error.
    std::filesystem::remove(dir.file("link.c"));
    // The target is relative to the link's folder, so link.c opens text.c beside it. The two names
    // differ, so comparing names would not find that they are one file.
    std::filesystem::create_symlink("text.c", dir.file("link.c"));
    const Shell run = shell(dir, c.line);
    EXPECT_EQ(run.status, c.status) << run.err;
    // 13 is the length of "brontel-cli: ". For "invalid --section '.tdata'", 26 characters, the
    // first 39 are compared and the rest of the message is free. A shorter message is no error for
    // substr; it just compares unequal.
    EXPECT_EQ(run.err.substr(0, 13 + c.err.size()), "brontel-cli: " + c.err);
    // Control characters from a name or value must come out as escapes such as \x1B. Line feed is
    // not in this set because messages end with one; the case with the forged line checks it
    // through the \x0A in its expected text.
    EXPECT_EQ(run.err.find_first_of("\a\x1B"), std::string::npos);
    EXPECT_EQ(readFile(dir.file("loop.wav")), wav);
    EXPECT_EQ(readFile(dir.file("text.c")), text);
    EXPECT_EQ(readFile(dir.file("pair.h")), text);
    EXPECT_EQ(readFile(dir.file("out/q.c")), text);
    // A name of 254 characters fits a folder, but with ".h" it has 256 and does not. The output
    // itself could thus be created and only its header not, so this checks that the pair fails as
    // a whole.
    const std::string made254(254, 'y');
    // No fixture creates these names, so one that exists was written by a case. They are not
    // removed between cases: after a failure the first case reported is the one to look at.
    for (const std::string& made :
         {std::string("stdint.c"), std::string("stdint.h"), std::string("Time.c"),
          std::string("out/stdio.c"), std::string("y"), made254})
      EXPECT_FALSE(std::filesystem::exists(dir.file(made))) << made;
  }
}

// -o - is standard output, as - is standard input.
TEST(CliSafety, DashAsOutputIsStandardOutput) {
  TempDir dir;
  dir.write("a.wav", "RIFF");
  const Shell toFile = shell(dir, "$CLI to-c a.wav -o - > via-dash.c && $CLI to-c a.wav > plain.c");
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  // If the dash were taken as a file name, the text would be in a file called "-" and via-dash.c
  // would be empty.
  EXPECT_FALSE(std::filesystem::exists(dir.file("-")));
  EXPECT_EQ(readFile(dir.file("via-dash.c")), readFile(dir.file("plain.c")));
}

// A file name that is no UTF-8 would fail clang's -Winvalid-utf8 in the comment.
TEST(CliSafety, SourceLineShowsNoInvalidUtf8) {
  TempDir dir;
  // The name mixes a lone \xFF, a whole two-byte character (\xC3\xA4) and the first two bytes of a
  // three-byte one. The octal escapes in the command spell the same bytes.
  dir.write("a\xFF\xC3\xA4\xE2\x82.bin", "x");
  const Shell run = shell(dir, "$CLI to-c \"$(printf 'a\\377\\303\\244\\342\\202.bin')\" > a.c");
  ASSERT_EQ(run.status, 0) << run.err;
  // Each invalid byte becomes one question mark, so the cut-off character gives two, while the
  // valid character stays as it is.
  EXPECT_NE(readFile(dir.file("a.c")).find("// Source-File : a?\xC3\xA4??.bin\r\n"),
            std::string::npos);
}

// to-bin of a string table gives what to-bin of the list form gives; the literal in the file
// name counts in both, and the table's bytes stand where the table stands.
TEST(CliSafety, ToBinOfTheStringFormGivesTheListFormsBytes) {
  TempDir dir;
  for (const std::size_t size : {0, 1, 64, 65, 3000}) {
    dir.write("pic0x1f.bmp", testing::randomBytes(size, static_cast<std::uint32_t>(size)));
    for (const std::string header : {"", " --header"}) {
      SCOPED_TRACE(std::to_string(size) + " bytes" + header);
      // The four commands are joined with &&, so status 0 means that all of them passed. Otherwise
      // the comparisons below could read files left by the size before.
      const Shell run =
          shell(dir, "$CLI to-c pic0x1f.bmp" + header + " -o t-list.c && $CLI to-c pic0x1f.bmp" +
                         header + " --table-form string -o t-string.c && $CLI to-bin " +
                         "t-list.c -o list.bin && $CLI to-bin t-string.c -o string.bin");
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(readFile(dir.file("string.bin")), readFile(dir.file("list.bin")));
      std::string expected = "\x1F";  // from the Source-File line
      expected += readFile(dir.file("pic0x1f.bmp"));
      // Comparing the two forms alone would miss a mistake they share, so the result is also held
      // against the source. An asset of 64 bytes gives 65, and an empty one gives just the \x1F.
      EXPECT_EQ(readFile(dir.file("string.bin")), expected);
    }
  }
}

TEST(CliSafety, ToBinSaysWhatATextHoldsInsteadOfBytes) {
  TempDir dir;
  dir.write("secret.bin", "do not copy me");
  // After C++ and printf have taken their escapes, the crafted t.c holds one quoted .incbin line
  // that names secret.bin. The UTF-16 text is a byte-order mark and "0x41" with a zero byte after
  // each character, so an 8-bit scan meets no whole literal.
  for (const Case& c : {
           Case{"an incbin table",
                "$CLI to-c secret.bin --table-form incbin -o t.c && $CLI to-bin t.c -o out.bin", 1,
                "cannot read 't.c': its table (--table-form incbin) holds no bytes of its own: the "
                "compiler reads them from '"},
           Case{"an embed table",
                "$CLI to-c secret.bin --table-form embed -o t.c && $CLI to-bin t.c -o out.bin", 1,
                "cannot read 't.c': its table (--table-form embed) holds no bytes of its own: the "
                "compiler reads them from '"},
           Case{"a crafted incbin line",
                "printf '  \"  .incbin \\\\\"secret.bin\\\\\"\\\\n\"\\n' > t.c && $CLI to-bin t.c "
                "-o out.bin",
                1,
                "cannot read 't.c': its table (--table-form incbin) holds no bytes of its own: "
                "the compiler reads them from 'secret.bin'; to-bin reads no file that a text "
                "names, so take that file itself"},
           Case{"no byte at all", "printf 'int x;' > t.c && $CLI to-bin t.c -o out.bin", 0,
                "notice: no byte literal (0x and two hex digits) found in 't.c': the output is "
                "empty"},
           Case{"UTF-16 text",
                "printf '\\377\\3760\\000x\\0004\\0001\\000' > t.c && $CLI to-bin t.c -o out.bin",
                0,
                "notice: 't.c' starts with a UTF-16 byte-order mark, but to-bin reads 8-bit text"},
       }) {
    SCOPED_TRACE(c.what);
    // The cases share the folder, and those with status 0 leave an out.bin. Without this the check
    // for its existence could see the file of an earlier case.
    std::filesystem::remove(dir.file("out.bin"));
    const Shell run = shell(dir, c.line);
    EXPECT_EQ(run.status, c.status) << run.err;
    // The expected text of the first two cases stops at the quote before the path, so how the path
    // is written is not checked there.
    EXPECT_EQ(run.err.substr(0, 13 + c.err.size()), "brontel-cli: " + c.err);
    EXPECT_EQ(std::filesystem::exists(dir.file("out.bin")), c.status == 0);
    if (c.status == 0) {
      EXPECT_EQ(readFile(dir.file("out.bin")), "");
    }
  }
}

// Only Brontel's exact layout is a string table; other text is scanned as the window scans it,
// also across lines longer than any line of ours.
TEST(CliSafety, ToBinScansOtherTextAsBefore) {
  TempDir dir;
  // The line break is no digit, and the last literal is cut off.
  std::string text = "0x4\n";
  // This makes a single line of 150,000 characters and more, with 30,000 literals that each stand
  // for an "A".
  for (int i = 0; i < 30000; ++i) text += "0x41,";
  text += "0x4";
  dir.write("long.c", text);
  dir.write("near.c",
            "#if defined(__GNUC__)\n#pragma GCC diagnostic push\n#endif\n"
            "const uint8_t a_Table[] =\n\"\\x41\";\n0x42\n");
  const Shell run = shell(dir, "$CLI to-bin long.c -o long.bin");
  ASSERT_EQ(run.status, 0) << run.err;
  // The exact length matters: joining the first "0x4" to the "0" of the next line would add a byte
  // 0x40 in front, and accepting the last "0x4" would add one at the end. Comparing inside
  // EXPECT_TRUE keeps a failure from printing both long strings.
  EXPECT_TRUE(readFile(dir.file("long.bin")) == std::string(30000, 'A'));
  // A string that only nearly stands in a table is refused by its line, and nothing is written.
  const Shell near = shell(dir, "$CLI to-bin near.c -o near.bin");
  EXPECT_EQ(near.status, 1);
  EXPECT_NE(near.err.find("'near.c': line 5 holds string literals"), std::string::npos) << near.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("near.bin")));
}

}  // namespace
}  // namespace brontel
