// Runs the built brontel-cli as a script would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CArrayWriter.h"
#include "ConversionPass.h"
#include "LineStore.h"
#include "MemorySource.h"
#include "SaveResults.h"
#include "TempDir.h"
#include "TestSinks.h"

#ifndef _WIN32
#  include <sys/wait.h>
#endif

namespace brontel {
namespace {

using testing::readFile;
using testing::TempDir;

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Runs `brontel-cli ARGS` through the shell, with `prefix` placed before it.
CliRun cli(const TempDir& dir, const std::string& args, const std::string& prefix = "") {
  const std::string out = dir.file(".stdout"), err = dir.file(".stderr");
  const std::string command =
      prefix + "'" BRONTEL_CLI_PATH "' " + args + " >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  CliRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

// What the window saves for the same file and array name.
std::string savedText(const std::string& path, const std::string& name, TempDir& dir) {
  testing::MemoryLines preview;
  testing::RecordingProgress progress;
  LineStore listing;
  CArrayWriter writer;
  ConversionPass(path, writer, name, {preview, listing, progress});
  const std::string saved = dir.file(".expected");
  SaveListing(listing, saved);
  std::string text = readFile(saved);
  std::filesystem::remove(saved);
  return text;
}

TEST(Cli, ToCWritesWhatTheWindowSavesToAFileOrStandardOutput) {
  TempDir dir;
  const std::string input = dir.write("Logo.bmp", testing::randomBytes(1234));
  const std::string expected = savedText(input, "Logo", dir);
  ASSERT_NE(expected.find("// Source-File : logo.bmp\r\n"), std::string::npos);

  const CliRun toFile =
      cli(dir, "to-c '" + input + "' --name Logo -o '" + dir.file("logo.c") + "'");
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(readFile(dir.file("logo.c")), expected);

  const CliRun toStdout = cli(dir, "to-c --name=Logo '" + input + "'");
  EXPECT_EQ(toStdout.status, 0);
  EXPECT_EQ(toStdout.out, expected);
  EXPECT_NE(cli(dir, "to-c '" + input + "'").out.find("File1_Table[]"), std::string::npos);
}

TEST(Cli, ToBinGivesBackTheOriginalBytes) {
  TempDir dir;
  const std::string bytes = testing::randomBytes(5000, 3);
  const std::string input = dir.write("sound.wav", bytes);
  ASSERT_EQ(cli(dir, "to-c '" + input + "' -o '" + dir.file("sound.c") + "'").status, 0);
  const CliRun toFile =
      cli(dir, "to-bin '" + dir.file("sound.c") + "' --output " + dir.file("back"));
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(readFile(dir.file("back")), bytes);
  EXPECT_EQ(cli(dir, "to-bin '" + dir.file("sound.c") + "'").out, bytes);
}

TEST(Cli, ExitStatusSaysWhatKindOfFailure) {
  TempDir dir;
  const std::string input = dir.write("a.bin", "x");
  struct Case {
    std::string args;
    int status;
    std::string errStart;
  };
  const std::string missing = dir.file("missing.bin");
  for (const Case& c : {
           Case{"", 2, "brontel-cli: missing command\nTry 'brontel-cli --help'"},
           Case{"convert a.bin", 2, "brontel-cli: unknown command 'convert'\n"},
           Case{"to-c", 2, "brontel-cli: missing INPUT\n"},
           Case{"to-c '" + input + "' --fast", 2, "brontel-cli: unknown option '--fast'\n"},
           Case{"to-c '" + input + "' --name", 2, "brontel-cli: option '--name' needs a value"},
           Case{"to-bin '" + input + "' --name X", 2, "brontel-cli: unknown option '--name'"},
           Case{"to-c a b", 2, "brontel-cli: unexpected argument 'b'\n"},
           Case{"to-c '" + missing + "' -o '" + dir.file("out.c") + "'", 1,
                "brontel-cli: Datei " + missing +
                    " kann nicht geöffnet werden. No such file or directory\n"},
           Case{"to-bin - < /dev/null", 1, "brontel-cli: Datei - kann nicht"},
           Case{"to-bin /dev/stdin < /dev/null", 1,
                "brontel-cli: Datei /dev/stdin kann nicht geöffnet werden. not a regular file\n"},
           Case{"to-c '" + input + "' -o '" + dir.file("no/out.c") + "'", 1,
                "brontel-cli: Datei \"" + dir.file("no/out.c") + "\" kann nicht erstellt werden."},
       }) {
    SCOPED_TRACE(c.args);
    const CliRun run = cli(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.c")));
}

TEST(Cli, HelpAndVersion) {
  TempDir dir;
  const CliRun help = cli(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("brontel-cli to-c INPUT [--name NAME] [-o FILE]"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  EXPECT_EQ(cli(dir, "to-c --help").out, help.out);
  EXPECT_EQ(cli(dir, "--version").out, "brontel-cli 1.3\n");
}

TEST(Cli, FailedWriteKeepsTheOldOutput) {
  TempDir dir;
  const std::string input = dir.write("big.bin", testing::randomBytes(100'000));
  const std::string output = dir.write("big.c", "old C text");
  const CliRun run =
      cli(dir, "to-c '" + input + "' -o '" + output + "'", "ulimit -f 64; trap '' XFSZ; ");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "brontel-cli: File too large\n");
  EXPECT_EQ(readFile(output), "old C text");
  EXPECT_EQ(dir.entries().size(), 2u);
}

}  // namespace
}  // namespace brontel
