// brontel-cli in this process: the table of options and the last line of defence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "CliApp.h"
#include "CliCommands.h"
#include "CliOptions.h"
#include "GoldenTexts.h"
#include "TempDir.h"
#include "rules/CSyntax.h"

namespace brontel {
namespace {

using testing::TempDir;

// A stream buffer whose every write fails.
class FailingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Any other failure than the ones with words of their own ends with the program's name and
// status 1, as a file error does: here an output stream that throws.
TEST(CliApp, AnUnexpectedFailureEndsWithItsNameAndStatusOne) {
  FailingBuffer buffer;
  std::ostream out(&buffer);
  out.exceptions(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(CliApp::run({"--help"}, out, err), CliApp::kFileError);
  EXPECT_TRUE(err.str().starts_with("brontel-cli: unexpected failure: ")) << err.str();
  EXPECT_TRUE(err.str().ends_with("\n"));
}

// Every spelling of an option does the same, and each option is taken only by its commands.
TEST(CliOptions, SpellingsOfAnOptionAndTheCommandsThatTakeIt) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"to-c", "a.bin", "-o", "x.c"},
        std::vector<std::string>{"to-c", "a.bin", "--output", "x.c"},
        std::vector<std::string>{"to-c", "--output=x.c", "a.bin"},
        std::vector<std::string>{"to-c", "-o", "x.c", "--", "a.bin"}}) {
    const CliCommand command = CliOptions::parse(args);
    EXPECT_EQ(command.output, "x.c");
    EXPECT_EQ(command.inputs, std::vector<std::string>{"a.bin"});
  }
  for (const CliOptions::Option& option : CliOptions::options()) {
    for (const CliCommands::Command& command : CliCommands::all()) {
      if ((option.verbs & command.verb) != 0) continue;
      std::vector<std::string> args{std::string(command.name), "a.bin",
                                    std::string(option.longName)};
      if (!option.valueName.empty()) args.push_back("1");
      EXPECT_THROW(CliOptions::parse(args), std::runtime_error)
          << command.name << " " << option.longName;
    }
  }
  EXPECT_THROW(CliOptions::parse({"to-c", "a.bin", "--header=yes"}), std::runtime_error);
}

// How --help starts an option's lines: "  -o, --output FILE".
std::string headOf(const CliOptions::Option& option) {
  std::string head = "\n  ";
  if (!option.shortName.empty()) head.append(option.shortName).append(", ");
  head.append(option.longName);
  if (!option.valueName.empty()) head.append(" ").append(option.valueName);
  return head.append(option.valueName.empty() || head.size() > 17 ? "" : " ");
}

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

std::string helpOf(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  EXPECT_EQ(CliApp::run(args, out, err), CliApp::kOk) << err.str();
  return out.str();
}

// --help lists every option once; COMMAND --help lists the options of that command alone, each
// once, and its own usage lines and examples, as the tables say.
TEST(CliOptions, HelpListsEachOptionOnceUnderTheCommandsThatTakeIt) {
  const std::string whole = helpOf({"--help"});
  EXPECT_EQ(helpOf({"-h"}), whole);
  for (const CliOptions::Option& option : CliOptions::options())
    EXPECT_EQ(countOf(whole, headOf(option)), 1u) << headOf(option);
  for (const CliCommands::Command& command : CliCommands::all()) {
    SCOPED_TRACE(command.name);
    const std::string help = helpOf({std::string(command.name), "--help"});
    EXPECT_TRUE(help.starts_with("Usage: brontel-cli " + std::string(command.name) + " ")) << help;
    EXPECT_EQ(countOf(help, "brontel-cli "), command.synopses.size() + command.examples.size());
    for (const CliOptions::Option& option : CliOptions::options())
      EXPECT_EQ(countOf(help, headOf(option)), (option.verbs & command.verb) != 0 ? 1u : 0u)
          << headOf(option);
    for (const CliCommands::Example& example : command.examples) {
      EXPECT_NE(help.find(example.line), std::string::npos);
      EXPECT_NE(whole.find(example.line), std::string::npos);
    }
  }
  for (const std::string_view placeholder : {"DEFAULT_NAME", "KINDS", "{"})
    EXPECT_EQ(whole.find(placeholder), std::string::npos) << placeholder;
}

// Every example is a command line that the parser takes, of the command it stands under.
TEST(CliOptions, EveryExampleParses) {
  for (const CliCommands::Command& command : CliCommands::all()) {
    for (const CliCommands::Example& example : command.examples) {
      std::vector<std::string> args;
      std::istringstream words{std::string(example.line)};
      for (std::string word; words >> word;) args.push_back(word == "\"\"" ? "" : word);
      ASSERT_EQ(args.front(), "brontel-cli");
      args.erase(args.begin());
      EXPECT_EQ(CliOptions::parse(args).verb, command.verb) << example.line;
    }
  }
}

// An option that takes a value takes the next word, whatever it is; --help and --version are
// options like any other.
TEST(CliOptions, AValueIsTheNextWordEvenWhereItLooksLikeHelp) {
  EXPECT_EQ(CliOptions::parse({"to-c", "a.bin", "-o", "-h"}).output, "-h");
  EXPECT_EQ(CliOptions::parse({"to-c", "a.bin", "--source-name", "--help"}).sourceName, "--help");
  EXPECT_TRUE(CliOptions::parse({"check", "--help"}).help);
  EXPECT_TRUE(CliOptions::parse({"--version"}).version);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version", "x"}, std::vector<std::string>{"to-c", "--version"},
        std::vector<std::string>{"--help", "x"}, std::vector<std::string>{"-o", "x"},
        std::vector<std::string>{"nonsense", "--help"}})
    EXPECT_THROW(CliOptions::parse(args), std::runtime_error) << args.front() << " " << args[1];
}

// The README's first example is the golden text, which the writer's tests hold the code to.
TEST(CliApp, TheReadmeShowsTheGoldenText) {
  std::ifstream file(BRONTEL_SOURCE_DIR "/README.md", std::ios::binary);
  const std::string readme((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  const std::string block = "```c\n" + std::string(testing::kGoldenSoundC) + "```";
  EXPECT_NE(
      readme.find("writes this `sound.c`, with the array name `File1` (CR LF line ends):\n\n" +
                  block),
      std::string::npos);
}

// The README lists the sections that are refused as the engine's table has them.
TEST(CliOptions, TheReadmeListsTheRefusedSections) {
  std::ifstream file(BRONTEL_SOURCE_DIR "/README.md", std::ios::binary);
  const std::string readme((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  std::string names, linkOnce, machO;
  for (const CSyntax::NoByteSection& section : CSyntax::noByteSections()) {
    names.append("`").append(section.name).append("`, ");
    if (section.linkOnce.empty()) continue;
    std::string_view prefix = section.linkOnce;
    if (!linkOnce.empty()) prefix.remove_prefix(std::string_view(".gnu.linkonce").size());
    linkOnce.append(", `").append(prefix).append("`");
  }
  for (const std::string_view section : CSyntax::noByteMachOSections())
    machO.append(machO.empty() ? "`" : ", `").append(section).append("`");
  const std::string list =
      "(" + names + "their `.NAME.` children" + linkOnce + "; on Mach-O " + machO + ")";
  EXPECT_NE(readme.find(list), std::string::npos) << list;
}

// A count past 32 bits is written exactly, and a notice says what a 32-bit target cannot hold.
// Sparse files in memory, where the system has such a folder, keep this quick.
TEST(CliApp, ACountPast32BitsIsExactAndNoticed) {
  const std::filesystem::path shm = "/dev/shm";
  TempDir dir;
  const std::filesystem::path folder =
      std::filesystem::is_directory(shm) && ::access(shm.c_str(), W_OK) == 0
          ? shm / ("brontel-" + std::to_string(::getpid()))
          : dir.path() / "big";
  std::filesystem::create_directories(folder);
  for (const std::uint64_t size : {std::uint64_t{1} << 32, (std::uint64_t{1} << 32) - 1}) {
    SCOPED_TRACE(size);
    const std::filesystem::path asset = folder / "big.bin";
    { std::ofstream(asset, std::ios::binary); }
    std::filesystem::resize_file(asset, size);
    const std::filesystem::path output = folder / "big.c";
    std::ostringstream out, err;
    EXPECT_EQ(CliApp::run({"to-c", asset.string(), "--table-form", "incbin", "-o", output.string()},
                          out, err),
              CliApp::kOk);
    std::ifstream text(output, std::ios::binary);
    const std::string c((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_NE(c.find("  " + std::to_string(size) + ",         // Anzahl der Bytes\r\n"),
              std::string::npos);
    EXPECT_EQ(err.str(), size > 0xFFFFFFFFu
                             ? "brontel-cli: notice: the descriptor File1 counts 4294967296 "
                               "bytes, more than a 32-bit count field holds (at most "
                               "4294967295): on a 32-bit target take the count from the "
                               "header's SIZE or the table\n"
                             : "");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace brontel
