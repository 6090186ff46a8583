// Runs the built brontel-cli as a script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "CliRun.h"
#include "Compilers.h"
#include "Contact.h"
#include "ConversionPass.h"
#include "MemorySource.h"
#include "SaveResults.h"
#include "TempDir.h"
#include "TestSinks.h"
#include "ctext/CArrayWriter.h"
#include "ctext/Listing.h"

namespace brontel {
namespace {

namespace fs = std::filesystem;
using testing::cli;
using testing::CliRun;
using testing::readFile;
using testing::TempDir;

// What the window saves for the same file and array name.
std::string savedText(const std::string& path, const std::string& name, TempDir& dir) {
  // Converts in this process rather than through the CLI: the pass runs the C array writer over
  // the file, the listing gathers its lines, and SaveListing turns them into the bytes on disk.
  // Reading that file back gives the line ends too, so a test can compare the CLI's output byte
  // for byte.
  testing::MemoryLines preview;
  testing::RecordingProgress progress;
  Listing listing;
  CArrayWriter writer;
  ConversionPass(path, writer, name, {preview, listing, progress});
  const std::string saved = dir.file(".expected");
  SaveListing(listing, saved);
  std::string text = readFile(saved);
  // The scratch file goes again, so that a later look at the directory finds just what the test
  // and the CLI put there.
  std::filesystem::remove(saved);
  return text;
}

TEST(Cli, ToCWritesWhatTheWindowSavesToAFileOrStandardOutput) {
  TempDir dir;
  const std::string input = dir.write("Logo.bmp", testing::randomBytes(1234));
  const std::string expected = savedText(input, "Logo", dir);
  // Pins the expected text to a known line, since two equally empty texts would also compare
  // equal. The shown name is in lower case although the file is Logo.bmp, and the line ends in CR
  // LF.
  ASSERT_NE(expected.find("// Source-File : logo.bmp\r\n"), std::string::npos);

  // With -o, standard output must stay empty, so the text goes to one place or the other and not
  // to both.
  const CliRun toFile =
      cli(dir, "to-c '" + input + "' --name Logo -o '" + dir.file("logo.c") + "'");
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(readFile(dir.file("logo.c")), expected);

  // The same job with the option before the input and its value after an equals sign; the text
  // must not depend on either.
  const CliRun toStdout = cli(dir, "to-c --name=Logo '" + input + "'");
  EXPECT_EQ(toStdout.status, 0);
  EXPECT_EQ(toStdout.out, expected);
  // Without --name, a single input's array is called File1, whatever the input's own name.
  EXPECT_NE(cli(dir, "to-c '" + input + "'").out.find("File1_Table[]"), std::string::npos);
}

TEST(Cli, ToBinGivesBackTheOriginalBytes) {
  TempDir dir;
  // More than a text comparison: random bytes include zeros and line ends, and std::string
  // compares them by length and content, so a lost or translated byte shows up.
  const std::string bytes = testing::randomBytes(5000, 3);
  const std::string input = dir.write("sound.wav", bytes);
  ASSERT_EQ(cli(dir, "to-c '" + input + "' -o '" + dir.file("sound.c") + "'").status, 0);
  const CliRun toFile =
      cli(dir, "to-bin '" + dir.file("sound.c") + "' --output " + dir.file("back"));
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(readFile(dir.file("back")), bytes);
  // Without an output file the raw bytes go to standard output, with nothing added before or after
  // them.
  EXPECT_EQ(cli(dir, "to-bin '" + dir.file("sound.c") + "'").out, bytes);
}

TEST(Cli, ExitStatusSaysWhatKindOfFailure) {
  TempDir dir;
  const std::string input = dir.write("a.bin", "x");
  struct Case {
    std::string args;
    int status;
    // Compared as a prefix, because some messages go on with a hint or with the rest of the
    // system's reason. Where the text here ends in a newline, the whole first line is fixed.
    std::string errStart;
  };
  const std::string missing = dir.file("missing.bin");
  // Status 2 is for a command line that is wrong in itself, found without touching a file; status
  // 1 is for a sound command that the file system then refuses. An unknown option is judged per
  // command: --name belongs to to-c, so to-bin rejects it.
  for (const Case& c : {
           Case{"", 2, "brontel-cli: missing command\nTry 'brontel-cli --help'"},
           Case{"convert a.bin", 2, "brontel-cli: unknown command 'convert'\n"},
           Case{"to-c", 2, "brontel-cli: missing INPUT\n"},
           Case{"to-c '" + input + "' --fast", 2, "brontel-cli: unknown option '--fast'\n"},
           Case{"to-c '" + input + "' --name", 2, "brontel-cli: option '--name' needs a value"},
           Case{"to-bin '" + input + "' --name X", 2, "brontel-cli: unknown option '--name'"},
           Case{"to-c a b", 2, "brontel-cli: several inputs need -d DIR\n"},
           Case{"to-bin a b", 2, "brontel-cli: unexpected argument 'b'\n"},
           Case{"to-c '" + missing + "' -o '" + dir.file("out.c") + "'", 1,
                "brontel-cli: cannot open '" + missing + "': No such file or directory\n"},
           Case{"to-c '" + input + "' -o '" + dir.file("no/out.c") + "'", 1,
                "brontel-cli: cannot create '" + dir.file("no/out.c") + "': No such file"},
           Case{"to-c '" + input + "' -d '" + dir.file("no") + "'", 1,
                "brontel-cli: cannot create '" + dir.file("no") + "': No such file"},
           Case{"to-c '" + input + "' -d '" + input + "'", 1,
                "brontel-cli: cannot create '" + input + "': Not a directory"},
           Case{"--version extra", 2, "brontel-cli: unexpected argument 'extra'\n"},
       }) {
    SCOPED_TRACE(c.args);
    const CliRun run = cli(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    // substr clamps the length, so an error text shorter than expected compares unequal instead of
    // throwing.
    EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
    EXPECT_EQ(run.out, "");
  }
  // One case names out.c as the output of an input that does not exist; failing to open the input
  // must not leave an empty output behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.c")));
}

TEST(Cli, HelpAndVersion) {
  TempDir dir;
  const CliRun help = cli(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("brontel-cli to-c INPUT [OPTIONS] [-o FILE]"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  // A command's help is its own; after -o, -h is the file to write.
  const CliRun toCHelp = cli(dir, "to-c --help");
  EXPECT_TRUE(toCHelp.out.starts_with("Usage: brontel-cli to-c ")) << toCHelp.out;
  // The general help lists both commands, so finding to-bin here would mean that the command's own
  // help was not chosen.
  EXPECT_EQ(toCHelp.out.find("to-bin INPUT"), std::string::npos);
  // The CLI runs inside the directory because the output has to be the bare word -h; a full path
  // would not look like an option. The single byte 'A' is 0x41, which is what the file must then
  // hold.
  dir.write("a.bin", "A");
  EXPECT_EQ(
      cli(dir, "to-c a.bin -o -h", "cd " + testing::shellWord(dir.path().string()) + " && ").status,
      0);
  EXPECT_NE(readFile(dir.file("-h")).find("0x41,"), std::string::npos);
  const CliRun version = cli(dir, "--version");
  // Cuts the text just after its first newline, so the version line has to match exactly while the
  // lines below it may differ.
  EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), "brontel-cli 1.3\n");
  EXPECT_NE(version.out.find("MIT"), std::string::npos);
  EXPECT_NE(version.out.find(kWebAddress), std::string::npos);
  for (const char* args : {"--help", "--version"}) {
    SCOPED_TRACE(args);
    // Writing to /dev/full fails with ENOSPC. The braces group the command, so this redirect holds
    // for the CLI whatever redirects follow the closing brace. The error must be noticed even
    // though a short text may sit in a buffer until the program ends.
    const CliRun full = cli(dir, std::string(args) + " >/dev/full; }", "{ ");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "brontel-cli: cannot write 'stdout': No space left on device\n");
  }
}

// A write cut off by a file-size limit, whether it fails (SIGXFSZ ignored) or kills the CLI,
// leaves the old output and no stray file.
TEST(Cli, FileSizeLimitLeavesTheOldOutputAndNoStrayFile) {
  struct Case {
    const char* what;
    const char* prefix;
    bool reported;  // exit 1 with the system's reason, rather than death by the signal
  };
  // An ignored signal stays ignored across exec, so after the trap the write returns EFBIG and the
  // CLI can report it; without the trap SIGXFSZ ends the process. The limit is at most 64 KiB,
  // depending on the shell's block size, while 100,000 bytes at five characters each, as in
  // "0x41,", need at least 500,000.
  for (const Case& c : {Case{"the write fails", "ulimit -f 64; trap '' XFSZ; ", true},
                        Case{"the signal kills", "ulimit -f 64; ", false}}) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so the count of entries below starts from nothing.
    TempDir dir;
    const std::string input = dir.write("big.bin", testing::randomBytes(100'000));
    const std::string output = dir.write("big.c", "old C text");
    const CliRun run = cli(dir, "to-c '" + input + "' -o '" + output + "'", c.prefix);
    if (c.reported) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "brontel-cli: cannot write '" + output + "': File too large\n");
    } else {
      // A killed process gets no chance to explain itself, so just a status other than 0 is asked
      // for and no message.
      EXPECT_NE(run.status, 0);
    }
    EXPECT_EQ(readFile(output), "old C text");
    // The input and the old output; a temporary file left by the broken save would be a third
    // entry.
    EXPECT_EQ(dir.entries().size(), 2u);
  }
}

TEST(Cli, UsageErrorsAreFoundBeforeAnythingIsWritten) {
  TempDir dir;
  const std::string a = dir.write("a.bmp", "x"), b = dir.write("b.bmp", "y");
  fs::create_directory(dir.file("sub"));
  // Has the same stem as a.bmp, so with -d both inputs would be written to gen/a.c.
  const std::string other = dir.write("sub/a.wav", "z");
  const std::string out = "-o '" + dir.file("out.c") + "'";
  const std::string into = " -d '" + dir.file("gen") + "'";
  // The folder exists, so a case with -d cannot fail merely because its folder is missing.
  fs::create_directory(dir.file("gen"));
  struct Case {
    std::string args;
    std::string err;
  };
  // Array names are checked as C identifiers, and also against keywords, types and names already
  // in use, since a clash would surface later in the user's build. With -d the name comes from the
  // file's stem, so int32_t.bin fails just as --name int32_t would. new.bin is tried with
  // --header, which C++ sources may include and where new is a keyword. The files written inside
  // the list exist before the first case runs.
  for (const Case& c : {
           Case{"to-c '" + a + "' -o ''", "option '-o' needs a file name"},
           Case{"to-c '" + a + "' --output=", "option '--output' needs a file name"},
           Case{"to-c '" + a + "' --name '' " + out, "invalid --name ''"},
           Case{"to-c '" + a + "' --name 1x " + out, "invalid --name '1x'"},
           Case{"to-c '" + a + "' --name 'a b' " + out, "invalid --name 'a b'"},
           Case{"to-c '" + a + "' --name 'x;system()' " + out, "invalid --name 'x;system()'"},
           Case{"to-c '" + a + "' --name int " + out, "invalid --name 'int'"},
           Case{"to-c '" + a + "' --name \"$(printf 'a\\nb')\" " + out, "invalid --name 'a"},
           Case{"to-c '" + a + "' --header", "--header needs -o FILE or -d DIR"},
           Case{"to-c '" + a + "' --section '.x\")))' " + out, "invalid --section '.x\")))'"},
           Case{"to-c '" + a + "' --section 1abc " + out, "invalid --section '1abc'"},
           Case{"to-c '" + a + "' --align 24 " + out, "--align needs a power of two"},
           Case{"to-c '" + a + "' --align 0x10 " + out, "--align needs a power of two"},
           Case{"to-c '" + a + "' --include-prefix '\"' " + out, "invalid --include-prefix"},
           Case{"to-c '" + a + "' '" + b + "' --name X" + into, "--name cannot be used"},
           Case{"to-c '" + a + "' '" + other + "'" + into, "inputs '" + a + "' and '" + other},
           Case{"to-c '" + a + "' '" + a + "'" + into, "inputs '" + a + "' and '" + a},
           Case{"to-c '" + a + "' --name uint8_t " + out, "invalid --name 'uint8_t'"},
           Case{"to-c '" + a + "' --name QK_WAV " + out, "invalid --name 'QK_WAV'"},
           Case{"to-c '" + a + "' --name main " + out, "invalid --name 'main'"},
           Case{"to-c '" + a + "' --name class --header " + out, "invalid --name 'class'"},
           Case{"to-c '" + dir.write("int32_t.bin", "") + "'" + into,
                "'" + dir.file("int32_t.bin") + "' gives no usable array name"},
           Case{"to-c '" + dir.write("new.bin", "") + "' --header" + into,
                "'" + dir.file("new.bin") + "' gives no usable array name"},
           Case{"to-c '" + a + "' " + out + into, "-o and -d cannot be used together"},
           Case{"to-c -" + into, "standard input needs --source-name"},
       }) {
    SCOPED_TRACE(c.args);
    const CliRun run = cli(dir, c.args);
    EXPECT_EQ(run.status, 2);
    // 13 is the length of "brontel-cli: ", so the slice covers the program's name and the expected
    // start of the message.
    EXPECT_EQ(run.err.substr(0, 13 + c.err.size()), "brontel-cli: " + c.err);
    EXPECT_EQ(run.out, "");
  }
  // Checked once after the loop: a file written by any of the cases would still be there.
  EXPECT_FALSE(fs::exists(dir.file("out.c")));
  EXPECT_TRUE(fs::is_empty(dir.file("gen")));
}

TEST(Cli, StandardInputPipesAndNamedPipesAreReadToTheirEnd) {
  TempDir dir;
  // Larger than the 64 KiB that a Linux pipe holds by default, so the CLI has to read many times,
  // and a short read must not be taken for the end.
  const std::string bytes = testing::randomBytes(300'000, 7);
  const std::string input = dir.write("Logo.bmp", bytes);
  const std::string asLogo = savedText(input, "File1", dir);
  // Standard input is a regular file here and a pipe in the next call. The result must be the
  // same, although a pipe has no size to ask for in advance.
  EXPECT_EQ(cli(dir, "to-c - --source-name Logo.bmp < '" + input + "'").out, asLogo);
  EXPECT_EQ(cli(dir, "to-c - --source-name=Logo.bmp", "cat '" + input + "' | ").out, asLogo);

  const std::string unnamed = cli(dir, "to-c -", "cat '" + input + "' | ").out;
  // With no --source-name the text shows stdin, and as that has no extension, no library header is
  // chosen.
  EXPECT_NE(unnamed.find("// Source-File : stdin\r\n"), std::string::npos);
  EXPECT_EQ(unnamed.find("#include"), std::string::npos);  // the unknown kind
  // The count stands in the descriptor and is right only if the pipe was read to its end.
  EXPECT_NE(unnamed.find("  300000,         // Anzahl der Bytes"), std::string::npos);

  // --source-name also renames a real file.
  const std::string renamed = cli(dir, "to-c '" + input + "' --source-name song.wav").out;
  // The bytes are still those of Logo.bmp: the extension of the shown name decides the kind, and
  // with it the header that is included.
  EXPECT_NE(renamed.find("// Source-File : song.wav\r\n"), std::string::npos);
  EXPECT_NE(renamed.find("stm32_qk_cs43l22.h"), std::string::npos);

  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(cli(dir, "to-c '" + input + "' -o '" + dir.file("logo.c") + "'").status, 0);
  // Opening a named pipe waits for the other side, so cat has to run in the background; in the
  // foreground it would wait for a reader that the shell had not started yet.
  const CliRun back =
      cli(dir, "to-bin '" + fifo + "'", "cat '" + dir.file("logo.c") + "' > '" + fifo + "' & ");
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, bytes);
  EXPECT_EQ(
      cli(dir, "to-bin - -o '" + dir.file("back") + "' < '" + dir.file("logo.c") + "'").status, 0);
  EXPECT_EQ(readFile(dir.file("back")), bytes);
}

TEST(Cli, SeveralInputsAreEachWrittenAndNamedAfterTheirFile) {
  TempDir dir;
  const std::string snd = dir.write("snd-1.wav", testing::randomBytes(40, 1));
  const std::string logo = dir.write("2logo.bmp", testing::randomBytes(33, 2));
  fs::create_directory(dir.file("gen"));
  // The trailing slash after the folder must do no harm to the output paths.
  const CliRun run = cli(dir, "to-c '" + snd + "' '" + logo + "' -d '" + dir.file("gen") + "/'");
  EXPECT_EQ(run.status, 0) << run.err;
  // The output file keeps the stem, while the array name is made a C identifier: the hyphen of
  // snd-1 becomes an underscore, and 2logo gets one in front because an identifier cannot start
  // with a digit.
  EXPECT_EQ(readFile(dir.file("gen/snd-1.c")), savedText(snd, "snd_1", dir));
  EXPECT_EQ(readFile(dir.file("gen/2logo.c")), savedText(logo, "_2logo", dir));
  EXPECT_EQ(fs::directory_entry(dir.file("gen")).exists(), true);
  // Two inputs give two files, so nothing temporary is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("gen")), fs::directory_iterator()), 2);
}

// Every way an output could replace an input, or a header its own C file, or land where no
// folder is, is a usage error before anything is written.
TEST(Cli, OutputsThatWouldLoseDataAreRefused) {
  TempDir dir;
  const std::string bin = dir.write("a.bin", "bytes");
  const std::string text = dir.write("s.c", "0x41");
  const std::string keep = dir.write("keep.c", "0x42");
  const std::string header = dir.write("logo.h", "header");
  // A second path to a.bin. Comparing the path texts would miss it, so the CLI has to see that
  // both lead to one file.
  fs::create_symlink(bin, dir.file("link"));
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Taken after all the setup, so that any file added or lost by the refused commands shows as a
  // difference.
  const std::vector<std::string> before = dir.entries();
  struct Case {
    std::string args;
    std::string err;
  };
  const std::string same = "' are the same file: the output would replace its input";
  // The clash is often with a derived path rather than a given one: keep.c sent to its own folder
  // becomes keep.c again, --header beside logo.c means logo.h, which is the input, and for x.h the
  // header is the C file itself. A device or a named pipe gives no place beside it for a header.
  for (const Case& c : {
           Case{"to-c '" + bin + "' -o '" + bin + "'", "'" + bin + "' and '" + bin + same},
           Case{"to-c '" + bin + "' -o '" + dir.file("link") + "'",
                "'" + dir.file("link") + "' and '" + bin + same},
           Case{"to-bin '" + text + "' -o '" + text + "'", "'" + text + "' and '" + text + same},
           Case{"to-c '" + keep + "' -d '" + dir.path().string() + "'",
                "'" + dir.file("keep.c") + "' and '" + keep + same},
           Case{"to-c '" + header + "' --header -o '" + dir.file("logo.c") + "'",
                "'" + header + "' and '" + header + same},
           Case{"to-c '" + bin + "' --header -o '" + dir.file("x.h") + "'",
                "--header would write '" + dir.file("x.h") + "' over the C file itself"},
           Case{"to-c '" + bin + "' --header -o /dev/stdout", "--header needs -o FILE to be a "},
           Case{"to-c '" + bin + "' --header -o /dev/null", "--header needs -o FILE to be a "},
           Case{"to-c '" + bin + "' --header -o '" + fifo + "'", "--header needs -o FILE to be a "},
       }) {
    SCOPED_TRACE(c.args);
    const CliRun run = cli(dir, c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, 13 + c.err.size()), "brontel-cli: " + c.err);
  }
  EXPECT_EQ(dir.entries(), before);
  // An unchanged list of names would not reveal a file emptied or overwritten in place, so the
  // contents are compared as well.
  EXPECT_EQ(readFile(bin), "bytes");
  EXPECT_EQ(readFile(text), "0x41");
  EXPECT_EQ(readFile(keep), "0x42");
  EXPECT_EQ(readFile(header), "header");
  // These are the paths that simply adding .h to the device's name would give.
  EXPECT_FALSE(fs::exists("/dev/stdout.h"));
  EXPECT_FALSE(fs::exists("/dev/null.h"));
}

// Names that would clash once the C files of a batch are linked together.
TEST(Cli, BatchesWhoseSymbolsClashAreRefused) {
  TempDir dir;
  fs::create_directory(dir.file("gen"));
  const std::string a = dir.write("a.bin", "1"), table = dir.write("a_Table.bin", "2"),
                    size = dir.write("a_SIZE.bin", "3"), guard = dir.write("BRONTEL_a_H.bin", "4");
  const std::string into = " -d '" + dir.file("gen") + "'";
  struct Case {
    std::string args;
    std::string symbol;  // empty: no clash
  };
  // An input a declares a_Table for its bytes, and a second input named a_Table declares that very
  // symbol for its descriptor. a_SIZE and the include guard BRONTEL_a_H exist only with a header,
  // so the last pair passes without --header. It has to stay last, because it fills the folder
  // that the cases before it expect to be empty.
  for (const Case& c : {
           Case{"'" + a + "' '" + table + "'", "a_Table"},
           Case{"'" + a + "' '" + size + "' --header", "a_SIZE"},
           Case{"'" + a + "' '" + guard + "' --header", "BRONTEL_a_H"},
           Case{"'" + a + "' '" + size + "'", ""},
       }) {
    SCOPED_TRACE(c.args);
    const CliRun run = cli(dir, "to-c " + c.args + into);
    if (c.symbol.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, 2);
    // The semicolon closes the symbol, so a longer name that merely starts the same way does not
    // match.
    EXPECT_NE(run.err.find("would both declare " + c.symbol + ";"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(dir.file("gen")));
  }
}

TEST(Cli, ABatchCommitsNothingUntilEveryJobHasConverted) {
  TempDir dir;
  fs::create_directory(dir.file("gen"));
  const std::string old = dir.write("gen/a.c", "old");
  // The first input converts without trouble and the second cannot be opened. An output committed
  // job by job would already have replaced gen/a.c by then.
  const CliRun run = cli(dir, "to-c '" + dir.write("a.bin", "1") + "' '" + dir.file("missing.bin") +
                                  "' --header -d '" + dir.file("gen") + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "brontel-cli: cannot open '" + dir.file("missing.bin") +
                         "': No such file or directory\n");
  EXPECT_EQ(readFile(old), "old");
  EXPECT_EQ(fs::directory_entry(dir.file("gen")).exists(), true);
  // The old a.c alone: neither a.h nor a temporary file of the first job may remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("gen")), fs::directory_iterator()), 1);
}

TEST(Cli, ALastBackslashInTheShownNameEndsNoComment) {
  BRONTEL_NEEDS("gcc");
  TempDir dir;
  const std::string input = dir.write("a.bin", "\x01\x02");
  const CliRun run =
      cli(dir, "to-c '" + input + "' --source-name 'x\\' --header -o '" + dir.file("x.c") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(readFile(dir.file("x.c")).find("// Source-File : x?\r\n"), std::string::npos);
  dir.write("use.c", "#include \"x.h\"\nint use(void) { return File1_Table[0]; }\n");
  // A .bin input is of the unknown kind and includes no library header, so the compiler is given
  // this one by -include to supply the types that the generated code uses.
  dir.write("pre.h",
            "#include <stdint.h>\ntypedef struct { const uint8_t* t; uint32_t n; } QK_Unknown;\n");
  // -Wall warns of a comment continued by a backslash and -Werror makes that fatal, so both the C
  // file and the header, included by use.c, are checked for it.
  const std::string compile = "gcc -Wall -Wextra -Werror -include '" + dir.file("pre.h") + "' -c ";
  EXPECT_EQ(std::system((compile + "'" + dir.file("x.c") + "' -o /dev/null").c_str()), 0);
  EXPECT_EQ(std::system((compile + "'" + dir.file("use.c") + "' -o /dev/null").c_str()), 0);
}

// A text of 200 MB holds 40 MB of bytes; read within 40 MB of address space, they must go out
// as they are found.
TEST(Cli, ToBinNeedsNoMemoryForWhatItFinds) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than any such limit leaves";
#endif
  TempDir dir;
  // Each line of yes is "0x41" and a newline, five characters, so 200,000,000 characters give
  // 40,000,000 bytes. ulimit -v counts in KiB. The parenthesis opened before the CLI and closed
  // after it keeps the limit off yes and head.
  const CliRun done = cli(dir, "to-bin - -o '" + dir.file("out.bin") + "')",
                          "yes 0x41 | head -c 200000000 | (ulimit -v 40000; ");
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(fs::file_size(dir.file("out.bin")), 40'000'000u);
}

TEST(Cli, NewFormsComeOnlyFromTheirOptions) {
  TempDir dir;
  const std::string input = dir.write("logo.bmp", "\x01\x02");
  const std::string plain = savedText(input, "File1", dir);
  const std::string styled =
      cli(dir, "to-c '" + input + "' --section .ExtFlash --align 32 --include-prefix ../").out;
  // The styled text must equal the plain one with just these two places changed, so an option that
  // alters anything else is caught too.
  std::string expected = plain;
  // A failed ASSERT leaves only this lambda, not the test; the comparison of the whole texts then
  // fails as well, as the replacement was not made.
  auto replace = [&expected](const std::string& from, const std::string& to) {
    const std::size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("#include \"..\\stm32_qk_graphic.h\"", "#include \"../stm32_qk_graphic.h\"");
  replace("File1_Table[] = {",
          "File1_Table[] __attribute__((section(\".ExtFlash\"), aligned(32))) = {");
  EXPECT_EQ(styled, expected);
  // An empty prefix is a value of its own and leaves the bare file name; it does not mean the
  // default "..\" path.
  EXPECT_NE(cli(dir, "to-c '" + input + "' --include-prefix ''")
                .out.find("\r\n#include \"stm32_qk_graphic.h\"\r\n"),
            std::string::npos);
  // With --align alone the attribute lists no section.
  EXPECT_NE(cli(dir, "to-c '" + input + "' --align 4")
                .out.find("File1_Table[] __attribute__((aligned(4))) = {\r\n"),
            std::string::npos);
}

// Builds a program from the generated C file and header with the system's C compiler, as
// another source file of a firmware would use them, and runs it.
TEST(Cli, HeaderLetsOtherSourcesUseTheTable) {
  BRONTEL_NEEDS("cc");
  TempDir dir;
  const std::string bytes = testing::randomBytes(1000, 9);
  const std::string input = dir.write("logo.bmp", bytes);
  // A small substitute for the library's header, with the one type that a bitmap's descriptor
  // needs. It lies in the same directory, where the empty --include-prefix makes the generated
  // code look.
  dir.write("stm32_qk_graphic.h",
            "#include <stdint.h>\n"
            "typedef struct { const uint8_t* table; uint32_t size; } QK_Picture;\n");
  // A static array can be sized only by a constant expression, so fits shows that Logo_SIZE is
  // usable as one from the header alone. The program returns 3 if the table is not aligned to 64
  // or the sizes disagree, and otherwise prints the bytes.
  dir.write("main.c",
            "#include <stdio.h>\n#include <stdint.h>\n#include \"logo.h\"\n"
            "static char fits[Logo_SIZE];\n"
            "int main(void) {\n"
            "  if ((uintptr_t)Logo_Table % 64 || Logo.size != sizeof fits) return 3;\n"
            "  fwrite(Logo.table, 1, Logo.size, stdout);\n  return 0;\n}\n");
  const CliRun run = cli(dir, "to-c '" + input +
                                  "' --name Logo --header --include-prefix '' "
                                  "--section .rodata.assets --align 64 -o '" +
                                  dir.file("logo.c") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string header = readFile(dir.file("logo.h"));
  EXPECT_NE(header.find("extern const uint8_t Logo_Table[];\r\n"), std::string::npos);
  EXPECT_NE(header.find("extern QK_Picture Logo;\r\n"), std::string::npos);
  // zlib's CRC-32 of the bytes, after the declarations.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    // Without the cast, a char of 0x80 or more could be negative and would flip the upper 24 bits
    // of the CRC too.
    crc ^= static_cast<std::uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
  }
  char crcLine[64];
  // The register starts as all ones and is inverted at the end. The text begins at the #endif, so
  // it also fixes where the macro stands: directly after a closed conditional block.
  std::snprintf(crcLine, sizeof crcLine, "#endif\r\n#define Logo_CRC32 0x%08Xu  //", ~crc);
  EXPECT_NE(header.find(crcLine), std::string::npos);
  // The && chain stops at the first step that fails, so a stale or partial prog.out cannot be
  // taken for success. Both sources are built with warnings as errors, the generated one included.
  const std::string build = "cd '" + dir.path().string() +
                            "' && cc -std=c99 -Wall -Wextra -Werror -o prog main.c logo.c && "
                            "./prog > prog.out";
  ASSERT_EQ(std::system(build.c_str()), 0);
  EXPECT_EQ(readFile(dir.file("prog.out")), bytes);
  // C++20 sees a span of the table's asset bytes, of static extent.
  BRONTEL_NEEDS("g++");
  // The static_asserts need the span's size and address at compile time, so a span built at run
  // time would not pass.
  dir.write("span.cpp",
            "#include <cstdio>\n#include \"logo.h\"\n"
            "static_assert(Logo_Span.size() == Logo_SIZE);\n"
            "static_assert(Logo_Span.data() == Logo_Table);\n"
            "int main() { return std::fwrite(Logo_Span.data(), 1, Logo_Span.size(), stdout) == "
            "Logo_SIZE ? 0 : 1; }\n");
  // logo.c goes through the C compiler and span.cpp through the C++ one, so the link also shows
  // that the header's declarations fit the C object.
  const std::string cxx = "cd '" + dir.path().string() +
                          "' && cc -c logo.c -o logo.o && g++ -std=c++20 -Wall -Wextra -pedantic "
                          "-Werror -o span span.cpp logo.o && ./span > span.out";
  ASSERT_EQ(std::system(cxx.c_str()), 0);
  EXPECT_EQ(readFile(dir.file("span.out")), bytes);
}

TEST(Cli, OutputThroughLinksAndToStandardOutput) {
  TempDir dir;
  const std::string input = dir.write("a.wav", "\x10\x20");
  const std::string expected = savedText(input, "File1", dir);
  const std::string real = dir.write("real.c", "old");
  fs::create_symlink(real, dir.file("link.c"));
  ASSERT_EQ(cli(dir, "to-c '" + input + "' -o '" + dir.file("link.c") + "'").status, 0);
  // Renaming a finished file over link.c would replace the link itself. The save has to go to the
  // file behind it, so real.c gets the new text and the link stays.
  EXPECT_TRUE(fs::is_symlink(dir.file("link.c")));
  EXPECT_EQ(readFile(real), expected);

  const CliRun viaDevice = cli(dir, "to-c '" + input + "' -o /dev/stdout");
  EXPECT_EQ(viaDevice.status, 0) << viaDevice.err;
  EXPECT_EQ(viaDevice.out, expected);
  // On Linux /dev/stdout is a link as well; a save that replaced its target path with a new file
  // would damage the system's own entry.
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

TEST(Cli, ControlCharactersInTheFileNameDoNotBecomeCode) {
  TempDir dir;
  // Copied as it is into the // line, this name would end the comment at its first newline and
  // leave a declaration on a line of its own.
  const std::string input = dir.write("a\nint injected = 42;\n.bin", "\x01");
  // Command substitution strips newlines only at the end, and this path ends in .bin, so the two
  // inside it reach the CLI.
  const std::string text = cli(dir, "to-c \"$(printf '%s' '" + input + "')\"").out;
  EXPECT_NE(text.find("// Source-File : a?int injected = 42;?.bin\r\n"), std::string::npos);
  EXPECT_EQ(text.find("\nint injected"), std::string::npos);
}

// Starts brontel-cli with `args` and returns its process id.
pid_t startCli(std::vector<std::string> args) {
  // By convention the first argument is the program's own path.
  args.insert(args.begin(), BRONTEL_CLI_PATH);
  std::vector<char*> argv;
  // argv points into the strings of args, which is this function's own copy, so args must not
  // change between here and the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, BRONTEL_CLI_PATH, nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

TEST(Cli, SignalDuringASaveLeavesNoStrayFile) {
  // The default action of each of these signals is to end the process, so the CLI has to clean up
  // for more than the usual Ctrl-C.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                  SIGPROF, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    const std::string fifo = dir.file("in");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string output = dir.write("out.c", "old");
    // Spawned without a shell, so the process id is that of the CLI itself and the signal reaches
    // it directly.
    const pid_t child = startCli({"to-c", fifo, "-o", output});
    // Opening the pipe for writing waits until the child has opened it for reading, so from here
    // on the CLI is known to be running.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // Ten bytes and no end of file: the CLI keeps waiting for more input in the middle of its
    // save. The loop below waits for a third entry next to the pipe and the old output, which is
    // the CLI's unfinished file.
    ASSERT_EQ(::write(writer, "0123456789", 10), 10);
    while (dir.entries().size() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, sig);
    int status = 0;
    // The writing end is closed only after this wait. Closed earlier, it would give the CLI its
    // end of file, and the save might finish before the signal took effect.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(writer);
    // The process must die of the signal itself and not turn it into an exit status, so that its
    // parent can tell an interruption from a failure.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(readFile(output), "old");
    std::vector<std::string> entries = dir.entries();
    // A directory is listed in no particular order.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"in", "out.c"}));
  }
}

// Each command waits for its files to reach the disk, but not with --no-sync, as the CMake
// functions call it; the files are the same either way.
TEST(Cli, NoSyncLeavesTheDiskToTheSystem) {
  BRONTEL_NEEDS("strace");
  TempDir dir;
  fs::create_directory(dir.path() / "assets");
  dir.write("assets/a.bin", "abc");
  dir.write("list.c", "const unsigned char t[] = {0x61,0x62};\n");
  // The leak checker of a sanitized build cannot run under strace.
  const std::string in = "cd '" + dir.path().string() +
                         "' && ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=fsync,fdatasync "
                         "-o calls ";
  // The paths are relative to the directory that the shell enters first, where strace also writes
  // its record. Each run overwrites that record, so it has to be read before the next one.
  const char* commands[] = {"to-c assets/a.bin --header --depfile out.d -o out.c",
                            "bundle assets --parts 2 --depfile ui.d -o ui.c",
                            "to-bin list.c -o out.bin"};
  for (const std::string command : commands) {
    SCOPED_TRACE(command);
    for (const bool sync : {true, false}) {
      const CliRun made = cli(dir, command + (sync ? "" : " --no-sync"), in);
      ASSERT_EQ(made.status, 0) << made.err;
      const std::string calls = readFile(dir.file("calls"));
      // "sync(" is the end of both fsync( and fdatasync(, so either call counts. The sync flag
      // itself is the expected answer: found by default, absent with --no-sync.
      EXPECT_EQ(calls.find("sync(") != std::string::npos, sync) << calls;
    }
  }
  EXPECT_EQ(readFile(dir.file("out.bin")), "ab");
}

// One batch call converts every size from 0 to 40 and a few large ones of every kind, each
// exactly as the window saves it.
TEST(Cli, OutputIsWhatTheWindowSavesForEverySizeAndKind) {
  TempDir dir;
  fs::create_directory(dir.file("in"));
  fs::create_directory(dir.file("out"));
  std::vector<std::size_t> sizes;
  // With every small size, each way in which a last line can be partly filled comes up, along with
  // the empty file.
  for (std::size_t size = 0; size <= 40; ++size) sizes.push_back(size);
  // The two largest are 17 above a power of two: 262,144 + 17 and 1,048,576 + 17. They end neither
  // on a round block nor on a multiple of 16.
  for (std::size_t size : {1000u, 262'161u, 1'048'593u}) sizes.push_back(size);
  std::string inputs;
  std::vector<std::pair<std::string, std::string>> files;  // input, stem
  for (const char* kind : {".bmp", ".jpg", ".wav", ".mp3", ".bin"}) {
    for (std::size_t size : sizes) {
      // Size 17 and .bmp give f17_bmp. The kind is part of the stem because f17.bmp and f17.wav
      // would both be written to f17.c. The stem is already a C identifier, so it serves unchanged
      // as the array name below.
      std::string stem = "f";
      stem.append(std::to_string(size)).append("_").append(kind + 1);
      std::string name = "in/";
      name.append(stem).append(kind);
      const std::string input = dir.write(name, testing::randomBytes(size, 11));
      inputs.append(" '").append(input).append("'");
      files.emplace_back(input, stem);
    }
  }
  const CliRun run = cli(dir, "to-c" + inputs + " -d '" + dir.file("out") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& [input, stem] : files) {
    SCOPED_TRACE(input);
    // The 44 sizes and 5 kinds make 220 files; ASSERT ends the test at the first that differs, as
    // the texts can run to megabytes.
    ASSERT_EQ(readFile(dir.file("out/" + stem + ".c")), savedText(input, stem, dir));
  }
}

}  // namespace
}  // namespace brontel
