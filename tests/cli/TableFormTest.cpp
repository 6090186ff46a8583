// Compiles every table form with the compilers at hand and runs the result on the host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CliRun.h"
#include "Compilers.h"
#include "TempDir.h"

namespace brontel {
namespace {

using testing::cli;
using testing::CliRun;
using testing::kLibrary;
using testing::kWarnings;
using testing::readFile;
using testing::shellWord;
using testing::TempDir;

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
    {"gxx", "g++ -x c++", "g++", " list string incbin "},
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
    // Compiled only: the objects of other platforms, linked and run by their own tests.
    {"mingw_c17", "x86_64-w64-mingw32-gcc -std=c17", "", " list string incbin "},
    {"mingw_abi_clang19_c17", "clang-19 --target=x86_64-w64-windows-gnu -ffreestanding -std=c17",
     "", " list string incbin "},
    {"msvc_abi_clang19_c23", "clang-19 --target=x86_64-pc-windows-msvc -ffreestanding -std=c23", "",
     " list string incbin embed "},
    {"i686_msvc_abi_clang19_c17", "clang-19 --target=i686-pc-windows-msvc -ffreestanding -std=c17",
     "", " list string incbin "},
    {"macho_arm64_clang19_c23", "clang-19 --target=arm64-apple-macos -ffreestanding -std=c23", "",
     " list string incbin embed "},
    {"macho_x86_64_clang19_c17", "clang-19 --target=x86_64-apple-macos -ffreestanding -std=c17", "",
     " list string incbin "},
};

bool takes(const Compiler& compiler, const std::string& form) {
  return std::string(compiler.forms).find(" " + form + " ") != std::string::npos;
}

using testing::run;
#define NEEDS BRONTEL_NEEDS

class TableFormCompile : public ::testing::TestWithParam<Compiler> {};

TEST_P(TableFormCompile, EveryFormHoldsTheAssetsBytes) {
  const Compiler& compiler = GetParam();
  NEEDS(compiler.command);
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

TEST(TableForm, AnyFileNameWorks) {
  NEEDS("gcc");
  NEEDS("clang-19");
  TempDir dir;
  const std::string main = dir.write("main.c", kMain);
  struct Case {
    const char* form;
    const char* compiler;
  };
  for (const std::string name : {"a b.bmp", "q\"uote.bmp", "back\\slash.bmp", "hash#1.bmp",
                                 "Bild_\xC3\xA4\xC3\xB6\xC3\xBC.bmp", "tri?\?=graph.bmp",
                                 "dollar$x';.bmp", "at@percent%.bmp"}) {
    const std::string bytes = testing::randomBytes(300, static_cast<std::uint32_t>(name.size()));
    const std::string asset = dir.write(name, bytes);
    for (const Case c :
         {Case{"incbin", "gcc"}, Case{"incbin", "clang-19"}, Case{"embed", "clang-19 -std=c23"}}) {
      SCOPED_TRACE(std::string(c.form) + " form, " + name + ", " + c.compiler);
      const CliRun convert = cli(dir, "to-c " + shellWord(asset) + " --name asset --header " +
                                          "--include-prefix '' --table-form " + c.form + " -o " +
                                          shellWord(dir.file("asset.c")));
      if (std::string(c.form) == "embed" &&
          (name.find('"') != std::string::npos || name.find("?\?=") != std::string::npos)) {
        EXPECT_EQ(convert.status, 2);
        EXPECT_NE(convert.err.find("use --table-form incbin"), std::string::npos) << convert.err;
        continue;
      }
      ASSERT_EQ(convert.status, 0) << convert.err;
      ASSERT_EQ(run(std::string(c.compiler) + kWarnings + kLibrary + " -I" +
                    shellWord(dir.path().string()) + " " + shellWord(main) + " " +
                    shellWord(dir.file("asset.c")) + " -o " + shellWord(dir.file("main"))),
                0);
      ASSERT_EQ(run(shellWord(dir.file("main")) + " >" + shellWord(dir.file("out"))), 0);
      EXPECT_EQ(readFile(dir.file("out")), bytes);
    }
  }
}

// Where a compiler or target cannot take a form, the file stops the compile with a message that
// names the form and what to use instead.
TEST(TableForm, CompilersThatCannotTakeAFormStopWithAnError) {
  NEEDS("gcc");
  NEEDS("clang-19");
  TempDir dir;
  const std::string asset = dir.write("asset.bmp", testing::randomBytes(70000));
  struct Case {
    const char* form;
    const char* options;   // more of to-c's
    const char* compiler;  // a compiler, or flags that make gcc look like one
    const char* message;
  };
  for (const Case& c : {
           Case{"embed", "", "gcc -std=c17", "--table-form embed needs a compiler with C23 #embed"},
           Case{"incbin", "", "gcc -U__ELF__",
                "--table-form incbin needs GCC, Clang or Arm Compiler 6 on an ELF, COFF or Mach-O "
                "target"},
           Case{"incbin", "", "gcc -U__GNUC__", "--table-form incbin needs GCC"},
           Case{"string", "", "gcc -D_MSC_VER=1930", "MSVC takes no string of this size"},
           // A section that the object format cannot hold.
           Case{"incbin", " --section .ExtFlash",
                "clang-19 --target=arm64-apple-macos -ffreestanding",
                "Mach-O needs --section SEGMENT,SECTION"},
           Case{"incbin", " --section __TEXT,__x", "gcc",
                "--section SEGMENT,SECTION is for Mach-O"},
       }) {
    SCOPED_TRACE(std::string(c.form) + c.options + ", " + c.compiler);
    ASSERT_EQ(cli(dir, "to-c " + shellWord(asset) + " --include-prefix '' --table-form " + c.form +
                           c.options + " -o " + shellWord(dir.file("asset.c")))
                  .status,
              0);
    const std::string log = dir.file("log");
    EXPECT_NE(run(std::string(c.compiler) + kLibrary + " -fsyntax-only " +
                  shellWord(dir.file("asset.c")) + " 2>" + shellWord(log)),
              0);
    EXPECT_NE(readFile(log).find(std::string("#error \"File1_Table: ") + c.message),
              std::string::npos)
        << readFile(log);
  }
}

// Returns 0 where the descriptor and the header agree; links without any C library.
constexpr const char* kEntry = R"(#include "asset.h"
#ifdef __cplusplus
extern "C"
#endif
int entry(void);
int entry(void) { return asset.size == asset_SIZE && asset.table == asset_Table ? 0 : 1; }
)";

struct Abi {
  const char* name;
  const char* c;      // compiles one file as C
  const char* cxx;    // compiles one file as C++
  const char* link;   // links the objects, "-o PROGRAM" follows
  const char* forms;  // the forms it takes, each in spaces
  bool runs;          // the program runs here and prints the bytes (kMain), else kEntry is linked
};

// The C file and its header link in every combination: C with C, C++ with the C file built as
// C, and both built as C++, on the Itanium ABI, for MinGW and on the MSVC ABI.
TEST(TableForm, TheHeaderPairLinksInCAndCppOnEveryAbi) {
  const Abi abis[] = {
      {"itanium", "gcc -std=c17", "g++ -x c++", "g++", " list string incbin ", true},
      {"mingw", "x86_64-w64-mingw32-gcc -std=c17", "x86_64-w64-mingw32-g++ -x c++",
       "x86_64-w64-mingw32-g++ -nostartfiles -Wl,-eentry", " list string incbin ", false},
      {"msvc", "clang-19 --target=x86_64-pc-windows-msvc -ffreestanding -std=c17",
       "clang-19 --target=x86_64-pc-windows-msvc -ffreestanding -x c++",
       "lld-link-19 /nodefaultlib /entry:entry /subsystem:console /out:",
       " list string incbin embed ", false},
  };
  TempDir dir;
  dir.write("main.c", kMain);
  dir.write("entry.c", kEntry);
  const std::string bytes = testing::randomBytes(3000, 5);
  const std::string asset = dir.write("asset.bmp", bytes);
  for (const Abi& abi : abis) {
    for (const char* tool : {abi.c, abi.cxx, abi.link}) NEEDS(std::string(tool));
    for (const std::string form : {"list", "string", "incbin", "embed"}) {
      if (std::string(abi.forms).find(" " + form + " ") == std::string::npos) continue;
      ASSERT_EQ(cli(dir, "to-c " + shellWord(asset) + " --name asset --header " +
                             "--include-prefix '' --table-form " + form + " -o " +
                             shellWord(dir.file("asset.c")))
                    .status,
                0);
      for (const bool mainCpp : {false, true}) {
        for (const bool assetCpp : {false, true}) {
          if (assetCpp && !mainCpp) continue;
          SCOPED_TRACE(std::string(abi.name) + ", " + form + (mainCpp ? ", main C++" : "") +
                       (assetCpp ? ", asset C++" : ""));
          auto compile = [&](bool cpp, const std::string& source, const std::string& object) {
            // #embed is C23's; C++ takes what clang-19 offers there as an extension.
            std::string flags;
            if (form == "embed") flags = cpp ? " -std=c++23 -Wno-c23-extensions" : " -std=c23";
            return run(std::string(cpp ? abi.cxx : abi.c) + flags + kWarnings + kLibrary + " -I" +
                       shellWord(dir.path().string()) + " -c " + shellWord(dir.file(source)) +
                       " -o " + shellWord(dir.file(object)));
          };
          ASSERT_EQ(compile(assetCpp, "asset.c", "a.o"), 0);
          ASSERT_EQ(compile(mainCpp, abi.runs ? "main.c" : "entry.c", "m.o"), 0);
          const std::string program = dir.file("program");
          const std::string link = std::string(abi.link);
          ASSERT_EQ(run(link + (link.back() == ':' ? "" : " -o ") + shellWord(program) + " " +
                        shellWord(dir.file("a.o")) + " " + shellWord(dir.file("m.o"))),
                    0);
          if (!abi.runs) continue;
          ASSERT_EQ(run(shellWord(program) + " >" + shellWord(dir.file("out"))), 0);
          EXPECT_EQ(readFile(dir.file("out")), bytes);
        }
      }
    }
  }
}

// Mach-O, which only LLVM's integrated assembler targets: the object's section holds exactly the
// asset's bytes, in __TEXT,__const or the segment and section given.
TEST(TableForm, IncbinOnMachOHoldsTheAssetsBytes) {
  NEEDS("clang-19");
  NEEDS("llvm-objcopy");
  TempDir dir;
  const std::string bytes = testing::randomBytes(777, 3);
  const std::string asset = dir.write("asset.bmp", bytes);
  struct Case {
    const char* section;  // --section, or empty
    const char* held;     // where the bytes are
  };
  for (const Case& c : {Case{"", "__TEXT,__const"}, Case{"__DATA,__asset", "__DATA,__asset"}}) {
    const std::string option = *c.section ? std::string(" --section ") + c.section : "";
    ASSERT_EQ(cli(dir, "to-c " + shellWord(asset) + " --include-prefix '' --table-form incbin" +
                           option + " -o " + shellWord(dir.file("asset.c")))
                  .status,
              0);
    for (const std::string target : {"arm64-apple-macos", "x86_64-apple-macos"}) {
      SCOPED_TRACE(target + option);
      ASSERT_EQ(run("clang-19 --target=" + target + " -ffreestanding" + kWarnings + kLibrary +
                    " -c " + shellWord(dir.file("asset.c")) + " -o " + shellWord(dir.file("a.o"))),
                0);
      ASSERT_EQ(run("llvm-objcopy --dump-section " + std::string(c.held) + "=" +
                    shellWord(dir.file("held")) + " " + shellWord(dir.file("a.o"))),
                0);
      EXPECT_EQ(readFile(dir.file("held")), bytes);
    }
  }
}

// A cache keyed on the C text must see every change of the asset, also one that keeps its size,
// while the same bytes at another place give the same text.
TEST(TableForm, TheTextChangesWithTheAssetsBytes) {
  TempDir dir;
  for (const std::string form : {"incbin", "embed"}) {
    SCOPED_TRACE(form);
    auto convert = [&](const std::string& name, const std::string& bytes) {
      const std::string asset = dir.write(name, bytes);
      const CliRun run = cli(dir, "to-c " + shellWord(asset) + " --table-form " + form +
                                      " --asset-path asset.bin --source-name a.bin");
      EXPECT_EQ(run.status, 0) << run.err;
      return run.out;
    };
    const std::string first = convert("a.bin", std::string(4096, 'a'));
    std::string changed(4096, 'a');
    changed[4000] = 'b';
    EXPECT_NE(convert("a.bin", changed), first);
    EXPECT_EQ(convert("b.bin", std::string(4096, 'a')), first);
  }
}

// An asset that grew or shrank since its conversion stops the assembler with words that say
// what to do, where .org would have said "attempt to move .org backwards" or padded with zeros:
// on every target of the compile table that takes incbin. Clang before 19 cannot evaluate the
// size in inline assembly: there .org stops a grown asset in its own words, and a shrunk one is
// padded, as the README says.
TEST(TableForm, AnIncbinAssetOfAnotherSizeStopsTheCompile) {
  TempDir dir;
  const std::string asset = dir.write("asset.bmp", testing::randomBytes(1000));
  ASSERT_EQ(cli(dir, "to-c " + shellWord(asset) + " --include-prefix '' --table-form incbin -o " +
                         shellWord(dir.file("asset.c")))
                .status,
            0);
  for (const std::size_t size : {1001, 999}) {
    dir.write("asset.bmp", testing::randomBytes(size));
    for (const Compiler& compiler : kCompilers) {
      if (!takes(compiler, "incbin")) continue;
      const std::string command = compiler.command;
      SCOPED_TRACE(command + ", " + std::to_string(size) + " bytes");
      NEEDS(command);
      const bool oldClang = command.starts_with("clang ");
      const std::string log = dir.file("log");
      const int status = run(command + kLibrary + " -c " + shellWord(dir.file("asset.c")) + " -o " +
                             shellWord(dir.file("a.o")) + " 2>" + shellWord(log));
      if (oldClang && size < 1000) {
        EXPECT_EQ(status, 0) << readFile(log);
        continue;
      }
      EXPECT_NE(status, 0);
      if (oldClang) continue;
      EXPECT_NE(readFile(log).find("File1_Table: the asset's size changed since it was "
                                   "converted; convert it again"),
                std::string::npos)
          << readFile(log);
    }
  }
}

TEST(TableForm, UsageErrors) {
  TempDir dir;
  const std::string asset = shellWord(dir.write("a.bin", "x"));
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string args;
    std::string err;
  };
  for (const Case& c : {
           Case{"to-c " + asset + " --table-form fast",
                "invalid --table-form 'fast': use list, string, incbin or embed"},
           Case{"to-c - --table-form incbin",
                "--table-form incbin needs INPUT as a file on disk, not standard input"},
           Case{"to-c " + shellWord(fifo) + " --table-form embed",
                "--table-form embed needs INPUT as a file on disk: '" + fifo +
                    "' is no regular file"},
           Case{"to-c " + asset + " --asset-path x.bin",
                "--asset-path needs --table-form incbin or embed"},
           Case{"to-c " + asset + " " + asset + " -d . --table-form incbin --asset-path x",
                "--asset-path cannot be used with several inputs"},
           Case{"to-c " + asset + " --table-form embed --asset-path 'a\"b'",
                "#embed cannot name 'a\"b', which holds a quote, a control character or a "
                "trigraph, or ends in a backslash: use "
                "--table-form incbin"},
       }) {
    SCOPED_TRACE(c.args);
    const CliRun run = cli(dir, c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "brontel-cli: " + c.err);
  }
}

TEST(TableForm, AssetPathIsWrittenAsGiven) {
  TempDir dir;
  const std::string asset = shellWord(dir.write("a.bin", "xyz"));
  const CliRun incbin =
      cli(dir, "to-c " + asset + " --table-form incbin --asset-path assets/a.bin");
  EXPECT_NE(incbin.out.find("  \"  .incbin \\\"assets/a.bin\\\"\\n\"\r\n"), std::string::npos)
      << incbin.out;
  const CliRun embed = cli(dir, "to-c " + asset + " --table-form embed");
  EXPECT_NE(embed.out.find("#embed \"" + std::filesystem::canonical(dir.file("a.bin")).string() +
                           "\" if_empty(0)\r\n"),
            std::string::npos)
      << embed.out;
}

INSTANTIATE_TEST_SUITE_P(Compilers, TableFormCompile, ::testing::ValuesIn(kCompilers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brontel
