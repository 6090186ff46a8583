// Compiles every table form with the compilers at hand and runs the result on the host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CliRun.h"
#include "TempDir.h"

namespace brontel {
namespace {

using testing::cli;
using testing::CliRun;
using testing::readFile;
using testing::shellWord;
using testing::TempDir;

constexpr const char* kWarnings = " -Wall -Wextra -pedantic -Werror";
constexpr const char* kLibrary = " -I" BRONTEL_SOURCE_DIR "/examples/firmware/lib";

// Prints the descriptor's bytes, after checking that the header's count agrees.
constexpr const char* kMain = R"(#include <stdio.h>
#include "asset.h"
int main(void) {
  if (asset.size != asset_SIZE) return 3;
  return fwrite(asset.table, 1, asset.size, stdout) == asset.size ? 0 : 4;
}
)";

struct Compiler {
  const char* name;
  const char* command;  // compiles one file: the source and "-o OBJECT" follow
  const char* link;     // links the objects for the host; empty: compile only
  const char* forms;    // the forms it takes, each in spaces
};

void PrintTo(const Compiler& compiler, std::ostream* out) { *out << compiler.name; }

const Compiler kCompilers[] = {
    {"gcc_c99", "gcc -std=c99", "gcc", " list string incbin "},
    {"gcc_c11", "gcc -std=c11", "gcc", " list string incbin "},
    {"gcc_c17", "gcc -std=c17", "gcc", " list string incbin "},
    {"clang_c99", "clang -std=c99", "clang", " list string incbin "},
    {"clang_c11", "clang -std=c11", "clang", " list string incbin "},
    {"clang_c17", "clang -std=c17", "clang", " list string incbin "},
    {"gxx", "g++ -x c++", "g++", " string incbin "},
    {"arm_gcc_c99", "arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -std=c99", "",
     " list string incbin "},
    {"arm_gcc_c11", "arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -std=c11", "",
     " list string incbin "},
    {"arm_gcc_c17", "arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -std=c17", "",
     " list string incbin "},
    {"arm_clang_c17",
     "clang --target=arm-none-eabi -mcpu=cortex-m4 -mthumb -ffreestanding -std=c17", "",
     " list string incbin "},
    {"clang19_c23", "clang-19 -std=c23", "clang-19", " list string incbin embed "},
    {"arm_clang19_c23",
     "clang-19 --target=arm-none-eabi -mcpu=cortex-m4 -mthumb -ffreestanding -std=c23", "",
     " embed "},
};

bool takes(const Compiler& compiler, const std::string& form) {
  return std::string(compiler.forms).find(" " + form + " ") != std::string::npos;
}

// Whether the shell finds the compiler; CI must have every one.
bool present(const std::string& command) {
  const std::string program = command.substr(0, command.find(' '));
  return std::system(("command -v " + program + " >/dev/null").c_str()) == 0;
}

int run(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class TableFormCompile : public ::testing::TestWithParam<Compiler> {};

TEST_P(TableFormCompile, EveryFormHoldsTheAssetsBytes) {
  const Compiler& compiler = GetParam();
  if (!present(compiler.command)) {
    if (std::getenv("CI")) FAIL() << compiler.command << " is missing";
    GTEST_SKIP() << compiler.command << " is missing";
  }
  TempDir dir;
  dir.write("main.c", kMain);
  for (const std::size_t size : {0, 1, 15, 16, 17, 4095, 4096, 65537}) {
    const std::string bytes = testing::randomBytes(size, static_cast<std::uint32_t>(size));
    const std::string asset = dir.write("asset.bmp", bytes);
    for (const std::string form : {"list", "string", "incbin", "embed"}) {
      // The fixed format has no valid C for an empty asset; the new forms have.
      if (!takes(compiler, form) || (form == "list" && size == 0)) continue;
      SCOPED_TRACE(form + " form, " + std::to_string(size) + " bytes");
      const CliRun convert = cli(dir, "to-c " + shellWord(asset) + " --name asset --header " +
                                          "--include-prefix '' --table-form " + form + " -o " +
                                          shellWord(dir.file("asset.c")));
      ASSERT_EQ(convert.status, 0) << convert.err;
      const std::string compile = std::string(compiler.command) + kWarnings + kLibrary + " -I" +
                                  shellWord(dir.path().string()) + " -c ";
      ASSERT_EQ(run(compile + shellWord(dir.file("asset.c")) + " -o " + shellWord(dir.file("a.o"))),
                0);
      if (*compiler.link == '\0') continue;
      ASSERT_EQ(run(compile + shellWord(dir.file("main.c")) + " -o " + shellWord(dir.file("m.o"))),
                0);
      ASSERT_EQ(run(std::string(compiler.link) + " " + shellWord(dir.file("a.o")) + " " +
                    shellWord(dir.file("m.o")) + " -o " + shellWord(dir.file("main"))),
                0);
      ASSERT_EQ(run(shellWord(dir.file("main")) + " >" + shellWord(dir.file("out"))), 0);
      EXPECT_EQ(readFile(dir.file("out")), bytes);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Compilers, TableFormCompile, ::testing::ValuesIn(kCompilers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brontel
