// brontel-cli bundle: folders of assets compiled with every compiler at hand, the index walked by
// a program that compares every entry with the file on disk; the same folder in another order
// and under another name; every refusal leaving nothing written; objcopy's symbols.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRun.h"
#include "Compilers.h"
#include "TempDir.h"

namespace brontel {
namespace {

namespace fs = std::filesystem;
using testing::cli;
using testing::CliRun;
using testing::kLibrary;
using testing::kWarnings;
using testing::readFile;
using testing::run;
using testing::shellWord;
using testing::TempDir;

// C of the unknown kind includes nothing: the file that compiles it brings the type.
constexpr const char* kUnknownType = R"(#include <stdint.h>
typedef struct {
  const uint8_t* table;
  uint32_t size;
} QK_Unknown;
)";

// Walks ui_Index: each entry against its file under argv[1], its CRC-32, ui_find of its path,
// and the order; prints the count. As C++20 it also holds a span's extent at compile time.
constexpr const char* kWalker = R"(#include <stdio.h>
#include <string.h>
#include "ui.h"
#include "zlib_crc32.h"
#if defined(__cplusplus) && __cplusplus >= 202002L
static_assert(ui_big_Span.size() == 70001, "the span's extent is the asset's size");
#endif
static int holds(const char *folder, const BrontelAsset *asset) {
  static unsigned char bytes[80000];
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", folder, asset->path);
  FILE *file = fopen(path, "rb");
  if (file == NULL) return 0;
  const size_t size = fread(bytes, 1, sizeof bytes, file);
  fclose(file);
  return size == asset->size && memcmp(bytes, asset->data, size) == 0 &&
         zlib_crc32(asset->data, asset->size) == asset->crc32;
}
int main(int argc, char **argv) {
  if (argc != 2) return 2;
  for (size_t i = 0; i < ui_COUNT; ++i) {
    if (!holds(argv[1], &ui_Index[i])) return 10;
    if (ui_find(ui_Index[i].path) != &ui_Index[i]) return 11;
    if (i > 0 && strcmp(ui_Index[i - 1].path, ui_Index[i].path) >= 0) return 12;
  }
  if (ui_find("no/such/asset") != NULL || ui_find("") != NULL) return 13;
  if (ui_big_SIZE != 70001 || ui_big.size != 70001) return 14;
  printf("%d\n", (int)ui_COUNT);
  return 0;
}
)";

struct Compiler {
  const char* name;
  const char* command;  // compiles and links the two files that follow it
  const char* forms;    // the forms it takes, each in spaces
};

void PrintTo(const Compiler& compiler, std::ostream* out) { *out << compiler.name; }

const Compiler kCompilers[] = {
    {"gcc_c99", "gcc -std=c99", " list string incbin "},
    {"gcc_c11", "gcc -std=c11", " list string incbin "},
    {"clang_c99", "clang -std=c99", " list string incbin "},
    {"clang_c11", "clang -std=c11", " list string incbin "},
    {"clang19_c23", "clang-19 -std=c23", " list string incbin embed "},
    {"gxx_cxx20", "g++ -std=c++20 -x c++", " list string incbin "},
    {"clangxx_cxx20", "clang++ -std=c++20 -x c++", " list string incbin "},
    // Compiled only, and run on QEMU by the firmware check.
    {"arm_gcc_c99", "arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -std=c99 -c",
     " list string incbin "},
    {"arm_gcc_c11", "arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -std=c11 -c",
     " list string incbin "},
};

// The folder of the table: nested folders, names with spaces, quotes, backslashes and bytes
// above 127, a big file, a dotfile and a dot folder left out, a symlink to a file; an empty
// file where the form has valid C for one, and a quote where it can name the file. Returns how
// many assets the index must hold.
int makeAssets(const fs::path& root, const std::string& form) {
  const bool withEmpty = form != "list";
  fs::create_directories(root / "img" / "deep er");
  fs::create_directories(root / ".git");
  auto put = [&](const fs::path& name, std::size_t size) {
    std::ofstream(root / name, std::ios::binary)
        << testing::randomBytes(size, static_cast<std::uint32_t>(name.string().size() + size));
  };
  put("big.bin", 70001);
  put("img/logo.bmp", 300);
  put("img/snd-1.wav", 17);
  put(form == "embed" ? "img/deep er/no quote \\back.mp3" : "img/deep er/q\"uote \\back.mp3", 64);
  put("Bild_\xC3\xA4\xFF.jpg", 5);
  put(form == "embed" ? "no trigraph 0x41.bin" : "tri?\?=graph 0x41.bin", 3);
  put(".gitkeep", 1);
  put(".git/config", 10);
  fs::create_symlink("img/logo.bmp", root / "link.bmp");
  if (withEmpty) put("empty.txt", 0);
  return withEmpty ? 8 : 7;
}

class BundleCompile : public ::testing::TestWithParam<Compiler> {};

TEST_P(BundleCompile, TheIndexHoldsEveryAssetOfTheFolder) {
  const Compiler& compiler = GetParam();
  BRONTEL_NEEDS(compiler.command);
  const bool runs = !std::string(compiler.command).ends_with(" -c");
  for (const std::string form : {"list", "string", "incbin", "embed"}) {
    if (std::string(compiler.forms).find(" " + form + " ") == std::string::npos) continue;
    // In one C file, and in more files than assets, most of them without one.
    for (const int parts : {1, 12}) {
      SCOPED_TRACE(form + " form, " + std::to_string(parts) + " parts");
      TempDir dir;
      const int count = makeAssets(dir.path() / "assets", form);
      dir.write("main.c", kWalker);
      dir.write("unknown.h", kUnknownType);
      const CliRun bundle =
          cli(dir, "bundle " + shellWord(dir.file("assets")) + " -o " +
                       shellWord(dir.file("ui.c")) + " --include-prefix '' --table-form " + form +
                       " --parts " + std::to_string(parts));
      ASSERT_EQ(bundle.status, 0) << bundle.err;
      std::vector<std::string> files = {"main", "ui"};
      for (int part = 2; part <= parts; ++part) files.push_back("ui." + std::to_string(part));
      const std::string program = dir.file("walker");
      const std::string compile = std::string(compiler.command) + kWarnings + kLibrary +
                                  " -I" BRONTEL_SOURCE_DIR "/tests/support" + " -include " +
                                  shellWord(dir.file("unknown.h")) + " -I" +
                                  shellWord(dir.path().string()) + " ";
      if (!runs) {
        for (const std::string& file : files)
          ASSERT_EQ(run(compile + shellWord(dir.file(file + ".c")) + " -o " +
                        shellWord(dir.file(file + ".o"))),
                    0)
              << file;
        continue;
      }
      std::string sources;
      for (const std::string& file : files) sources += shellWord(dir.file(file + ".c")) + " ";
      ASSERT_EQ(run(compile + sources + "-o " + shellWord(program)), 0);
      ASSERT_EQ(run(shellWord(program) + " " + shellWord(dir.file("assets")) + " >" +
                    shellWord(dir.file("out"))),
                0);
      EXPECT_EQ(readFile(dir.file("out")), std::to_string(count) + "\n");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Compilers, BundleCompile, ::testing::ValuesIn(kCompilers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bundle, DependsOnlyOnThePathsAndBytes) {
  TempDir dir;
  const std::vector<std::string> names = {"b/z.bin", "a.bmp", "b/a.wav", "c d/e.mp3", "B.txt"};
  auto make = [&](const fs::path& root, bool reversed) {
    std::vector<std::string> order = names;
    if (reversed) std::reverse(order.begin(), order.end());
    for (const std::string& name : order) {
      fs::create_directories((root / name).parent_path());
      std::ofstream(root / name, std::ios::binary) << testing::randomBytes(100, name.size());
    }
  };
  make(dir.path() / "one", false);
  make(dir.path() / "other name", true);
  for (const std::string form : {"list", "string"}) {
    SCOPED_TRACE(form);
    for (const std::string folder : {"one", "other name"}) {
      fs::create_directories(dir.path() / ("out " + folder));
      const CliRun bundle =
          cli(dir,
              "bundle " + shellWord(dir.file(folder)) + " -o " +
                  shellWord(dir.file("out " + folder + "/ui.c")) + " --table-form " + form,
              folder == "one" ? "umask 077; LC_ALL=C.UTF-8 " : "LC_ALL=C ");
      ASSERT_EQ(bundle.status, 0) << bundle.err;
    }
    EXPECT_EQ(readFile(dir.file("out one/ui.c")), readFile(dir.file("out other name/ui.c")));
    EXPECT_EQ(readFile(dir.file("out one/ui.h")), readFile(dir.file("out other name/ui.h")));
  }
}

// Each refusal: its exit status, words of its message, and no file written.
TEST(Bundle, RefusalsWriteNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // under assets/; a name ending in "/" is a folder
    std::string options;
    int status;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"no_file", {".gitkeep", "sub/"}, "", 1, {"holds no file to bundle", "assets"}},
      {"clash", {"a-b.bin", "a_b.bin"}, "", 1, {"a-b.bin", "a_b.bin", "ui_a_b"}},
      {"own_name", {"find.bin"}, "", 1, {"find.bin", "ui_find", "index"}},
      {"own_count", {"COUNT"}, "", 1, {"ui_COUNT"}},
      {"empty_list", {"a.bin", "empty/"}, "", 1, {"empty.bin", "list form"}},
      {"no_output", {"a.bin"}, "NO-OUTPUT", 2, {"-o FILE.c"}},
      {"no_byte_section", {"a.bin"}, "--section .bss", 2, {".bss"}},
      {"embed_unnamable", {"q\"uote.bin"}, "--table-form embed", 2, {"#embed cannot name"}},
      {"output_inside", {"a.bin"}, "INSIDE", 2, {"lies inside"}},
      {"bad_name", {"a.bin"}, "--name int", 2, {"invalid --name 'int'"}},
      {"base_without_form", {"a.bin"}, "--asset-path-base x", 2, {"incbin or embed"}},
      {"shadowing_header", {"a.bin"}, "STDINT", 2, {"shadow <stdint.h>"}},
      {"header_over_c_file", {"a.bin"}, "DOT-H", 2, {"its header", "over the C file itself"}},
      {"no_parts", {"a.bin"}, "--parts 0", 2, {"--parts needs a whole number from 1 to 64"}},
      {"too_many_parts", {"a.bin"}, "--parts 65", 2, {"not '65'"}},
      {"part_is_a_folder", {"a.bin"}, "PART-FOLDER", 2, {"--parts writes", "ui.2.c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directories(dir.path() / "assets");
    for (const std::string& file : c.files) {
      if (file.ends_with('/')) {
        fs::create_directories(dir.path() / "assets" / file);
      } else {
        dir.write("assets/" + file, file == "empty" ? "" : "x");
      }
    }
    if (std::string(c.name) == "empty_list") dir.write("assets/empty.bin", "");
    std::string output = "-o " + shellWord(dir.file("ui.c"));
    std::string options = c.options;
    if (options == "NO-OUTPUT") options = output = "";
    if (options == "INSIDE") options = "-o " + shellWord(dir.file("assets/ui.c")), output = "";
    if (options == "STDINT") options = "-o " + shellWord(dir.file("stdint.c")), output = "";
    if (options == "DOT-H") options = "-o " + shellWord(dir.file("ui.h")), output = "";
    if (options == "PART-FOLDER")
      fs::create_directory(dir.path() / "ui.2.c"), options = "--parts 2";
    const std::vector<std::string> before = dir.entries();
    const CliRun bundle =
        cli(dir, "bundle " + shellWord(dir.file("assets")) + " " + output + " " + options);
    EXPECT_EQ(bundle.status, c.status) << bundle.err;
    for (const std::string& word : c.words)
      EXPECT_NE(bundle.err.find(word), std::string::npos) << bundle.err;
    EXPECT_EQ(dir.entries(), before);
    EXPECT_FALSE(fs::exists(dir.file("assets/ui.c")));
  }
}

// --parts: the assets in order of their paths, each C file holding about as many bytes, every
// file in the depfile's targets; one part is the C file without the option.
TEST(Bundle, PartsHoldTheAssetsInOrderAndAboutEqualBytes) {
  TempDir dir;
  const std::string in = "cd " + shellWord(dir.path().string()) + " && ";
  // 15,100 bytes: the parts begin at 5,033 and 10,066 bytes.
  fs::create_directories(dir.path() / "assets" / "sub");
  for (int i = 1; i <= 5; ++i)
    dir.write("assets/f" + std::to_string(i) + ".bin", std::string(i * 1000, 'x'));
  dir.write("assets/sub/g.bin", std::string(100, 'y'));
  const CliRun bundle = cli(dir, "bundle assets -o ui.c --parts 3 --depfile ui.d", in);
  ASSERT_EQ(bundle.status, 0) << bundle.err;
  const std::pair<const char*, std::vector<std::string>> expected[] = {
      {"ui.c", {"ui_f1", "ui_f2", "ui_f3"}},
      {"ui.2.c", {"ui_f4", "ui_f5"}},
      {"ui.3.c", {"ui_sub_g"}}};
  for (const auto& [file, tables] : expected) {
    const std::string text = readFile(dir.file(file));
    std::vector<std::string> defined;
    for (std::size_t at = text.find("const uint8_t "); at != std::string::npos;
         at = text.find("const uint8_t ", at + 1)) {
      const std::size_t name = at + 14, end = text.find("_Table[] =", name);
      if (end != std::string::npos && text.find('\n', name) > end)
        defined.push_back(text.substr(name, end - name));
    }
    EXPECT_EQ(defined, tables) << file;
  }
  EXPECT_NE(readFile(dir.file("ui.3.c")).find("// Asset-Teil 3 von 3"), std::string::npos);
  const std::string depfile = readFile(dir.file("ui.d"));
  EXPECT_TRUE(depfile.starts_with("ui.c ui.2.c ui.3.c ui.h: \\\n")) << depfile;
  ASSERT_EQ(cli(dir, "bundle assets -o one.c --parts 1", in).status, 0);
  ASSERT_EQ(cli(dir, "bundle assets -o two.c", in).status, 0);
  std::string one = readFile(dir.file("one.c"));
  for (std::size_t at = one.find("one"); at != std::string::npos; at = one.find("one", at))
    one.replace(at, 3, "two");
  EXPECT_EQ(one, readFile(dir.file("two.c")));
}

// to-c's depfile names what it wrote and read, in Make's escapes, and replaces none of them.
TEST(Bundle, ToCWritesADepfileOfItsFiles) {
  TempDir dir;
  const std::string in = "cd " + shellWord(dir.path().string()) + " && ";
  dir.write("a b$.bmp", "x");
  const CliRun made = cli(dir, "to-c 'a b$.bmp' --header -o out.c --depfile out.d", in);
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(readFile(dir.file("out.d")), "out.c out.h: \\\n a\\ b$$.bmp\n\na\\ b$$.bmp:\n");
  for (const std::string args :
       {"to-c 'a b$.bmp' -o out.c --depfile 'a b$.bmp'", "to-c 'a b$.bmp' -o out.c --depfile out.c",
        "to-c 'a b$.bmp' --depfile out.d", "to-c - --binary-symbols -o out.c"}) {
    SCOPED_TRACE(args);
    const CliRun refused = cli(dir, args, in);
    EXPECT_EQ(refused.status, 2) << refused.err;
  }
  EXPECT_EQ(readFile(dir.file("a b$.bmp")), "x");
}

// Code written for objcopy -I binary links unchanged against Brontel's C file and reads the same
// bytes, with the symbols named after the path as typed.
TEST(Bundle, ObjcopysSymbolsReadTheSameBytes) {
  BRONTEL_NEEDS("objcopy");
  constexpr const char* kUser = R"(#include <stdint.h>
#include <stdio.h>
extern const uint8_t _binary___img_logo_bmp_start[];
extern const uint8_t _binary___img_logo_bmp_end[];
extern const uint8_t _binary___img_logo_bmp_size[];
int main(void) {
  const size_t size = (size_t)_binary___img_logo_bmp_size;
  if ((size_t)(_binary___img_logo_bmp_end - _binary___img_logo_bmp_start) != size) return 3;
  return fwrite(_binary___img_logo_bmp_start, 1, size, stdout) == size ? 0 : 4;
}
)";
  TempDir dir;
  fs::create_directories(dir.path() / "img");
  const std::string bytes = testing::randomBytes(5000, 9);
  dir.write("img/logo.bmp", bytes);
  dir.write("user.c", kUser);
  const std::string in = "cd " + shellWord(dir.path().string()) + " && ";
  // objcopy's absolute _size needs code that is not position-independent, for either object.
  for (const std::string compiler : {"gcc -fno-pie -no-pie", "clang -fno-pie -no-pie"}) {
    BRONTEL_NEEDS(compiler);
    ASSERT_EQ(run(in + "objcopy -I binary -O elf64-x86-64 -B i386:x86-64 ./img/logo.bmp ref.o"), 0);
    ASSERT_EQ(run(in + compiler + kWarnings + " user.c ref.o -o ref && ./ref >ref.out"), 0);
    EXPECT_EQ(readFile(dir.file("ref.out")), bytes);
    for (const std::string form : {"list", "string", "incbin"}) {
      SCOPED_TRACE(compiler + ", " + form);
      const CliRun convert = cli(dir,
                                 "to-c ./img/logo.bmp --binary-symbols --include-prefix '' "
                                 "--name logo --table-form " +
                                     form + " -o logo.c",
                                 in);
      ASSERT_EQ(convert.status, 0) << convert.err;
      ASSERT_EQ(run(in + compiler + kWarnings + kLibrary + " user.c logo.c -o ours && ./ours >out"),
                0);
      EXPECT_EQ(readFile(dir.file("out")), bytes);
    }
  }
}

}  // namespace
}  // namespace brontel
