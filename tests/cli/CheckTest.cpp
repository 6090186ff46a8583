// brontel-cli check on real firmware: images made by the Arm toolchain, objcopy and srec_cat from
// a Cortex-M4 firmware of several assets, for each table form, and a 64-bit host program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
using testing::readFile;
using testing::run;
using testing::shellWord;
using testing::TempDir;

// Only logo, icon and cold are read here. vectors leads to Reset_Handler and that to main, so
// --gc-sections keeps these three tables and can drop the one of unused. checksum is volatile so
// that the compiler cannot remove the store, and with it the reads that refer to the tables.
constexpr const char* kMain = R"(#include <stdint.h>
#include "cold.h"
#include "icon.h"
#include "logo.h"
volatile uint32_t checksum;
int main(void) {
  checksum = logo.table[0] + icon.table[0] + cold.table[0];
  for (;;) {
  }
}
extern uint32_t _estack;
void Reset_Handler(void) { main(); }
__attribute__((section(".isr_vector"), used)) void (*const vectors[])(void) = {
    (void (*)(void))&_estack, Reset_Handler};
)";

// The example's memory map, with a section that is never loaded.
constexpr const char* kScript = R"(ENTRY(Reset_Handler)
MEMORY {
  FLASH (rx)    : ORIGIN = 0x08000000, LENGTH = 1024K
  RAM (rwx)     : ORIGIN = 0x20000000, LENGTH = 128K
  EXTFLASH (r)  : ORIGIN = 0x90000000, LENGTH = 16M
}
_estack = ORIGIN(RAM) + LENGTH(RAM);
SECTIONS {
  .isr_vector : { KEEP(*(.isr_vector)) } > FLASH
  .text : { *(.text*) *(.rodata*) } > FLASH
  .ExtFlash : { KEEP(*(.ExtFlash)) } > EXTFLASH
  .data : { *(.data*) } > RAM AT > FLASH
  .noload (NOLOAD) : { KEEP(*(.noload)) } > RAM
  .bss : { *(.bss*) *(COMMON) } > RAM
}
)";

#define NEEDS BRONTEL_NEEDS

// One firmware of four assets in one table form: logo in the QSPI flash, aligned; icon in the
// internal flash; cold in a NOLOAD section; unused, which nothing references, so that
// --gc-sections drops it.
class Firmware {
 public:
  // `logoStart` begins the logo, and so the QSPI flash image.
  Firmware(TempDir& dir, const std::string& form, const std::string& logoStart = "") : dir_(dir) {
    dir.write("main.c", kMain);
    dir.write("fw.ld", kScript);
    // The start counts toward the 5000 bytes, so every expected size and end address holds with or
    // without it. It must not be longer than 5000 bytes, because the subtraction is unsigned.
    logo_ = dir.write("logo.bmp", logoStart + testing::randomBytes(5000 - logoStart.size(), 1));
    dir.write("icon.bmp", testing::randomBytes(300, 2));
    dir.write("unused.bmp", testing::randomBytes(100, 3));
    dir.write("cold.bmp", testing::randomBytes(64, 4));
    const std::string common = " --header --include-prefix '' --table-form " + form;
    // Each entry is an asset's file name followed by the options for that asset alone. The loop
    // splits it at the first space: "cold.bmp --section .noload" gives the asset cold.bmp, the
    // name cold and the rest " --section .noload". "icon.bmp" has no space, so find returns npos,
    // the whole entry is the asset and the rest is empty.
    for (const std::string line : {"logo.bmp --section .ExtFlash --align 32", "icon.bmp",
                                   "unused.bmp", "cold.bmp --section .noload"}) {
      const std::string asset = line.substr(0, line.find(' '));
      const std::string name = asset.substr(0, asset.find('.'));
      const CliRun made =
          cli(dir, "to-c " + shellWord(dir.file(asset)) + line.substr(asset.size()) + common +
                       " --name " + name + " -o " + shellWord(dir.file(name + ".c")));
      // A constructor cannot use the ASSERT macros, which return from the function, so a failed
      // conversion is recorded and the building goes on. Callers have to assert ok() before they
      // use the images.
      EXPECT_EQ(made.status, 0) << made.err;
    }
    // The steps run in this order because later ones read what earlier ones wrote: fw.s37 comes
    // from fw.hex, and short.bin from qspi.bin. The first failure stops the chain and leaves ok_
    // false. -fdata-sections gives each table a section of its own, which lets the linker drop one
    // alone. internal.bin leaves out .ExtFlash, as a raw image would otherwise have to fill the
    // gap from 0x08000000 to 0x90000000, more than 2 GiB. kLibrary is appended without a space
    // before it, so it has to begin with one.
    ok_ = in(std::string("arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -O2 -Wall -Werror "
                         "-ffunction-sections -fdata-sections") +
             kLibrary +
             " -I. -nostartfiles "
             "-specs=nosys.specs -T fw.ld -Wl,--gc-sections main.c logo.c icon.c unused.c cold.c "
             "-o fw.elf") &&
          in("arm-none-eabi-objcopy -O ihex fw.elf fw.hex") &&
          in("arm-none-eabi-objcopy -O srec fw.elf fw.srec") &&
          in("srec_cat fw.hex -intel -o fw.s37 -motorola") &&
          in("arm-none-eabi-objcopy -O binary -R .ExtFlash fw.elf internal.bin") &&
          in("arm-none-eabi-objcopy -O binary -j .ExtFlash fw.elf qspi.bin") &&
          in("head -c 40 qspi.bin > short.bin");
  }
  bool ok() const { return ok_; }
  // Runs a shell line in the folder; whether it succeeded.
  bool in(const std::string& line) const {
    return run("cd " + shellWord(dir_.path().string()) + " && " + line) == 0;
  }
  // The ELF with one byte of the logo's table changed, and its HEX made from it.
  void patch() const {
    // The table is found by the first 64 bytes of the asset, which stand unchanged in the ELF
    // whatever the table form. An XOR with a value other than zero changes the byte in every case,
    // so the first difference is at offset 5, which the expected verdicts name. fw.elf itself
    // stays as it was linked. A failed ASSERT leaves only this method, not the test that called
    // it.
    std::string elf = readFile(dir_.file("fw.elf"));
    const std::string logo = readFile(logo_);
    const std::size_t at = elf.find(logo.substr(0, 64));
    ASSERT_NE(at, std::string::npos);
    elf[at + 5] = static_cast<char>(elf[at + 5] ^ 0x5A);
    dir_.write("patched.elf", elf);
    ASSERT_TRUE(in("arm-none-eabi-objcopy -O ihex patched.elf patched.hex"));
  }

 private:
  // Held by reference, so the folder must outlive the Firmware: declare the TempDir first.
  TempDir& dir_;
  std::string logo_;
  bool ok_ = false;
};

// One run of check on the built images. Status 0 means that every asset matched, 1 that one did
// not or a file was unusable, and 2 that the command line was refused. Each entry of lines is only
// the beginning of an output line, but their number must be exact; an empty list asks for no
// standard output at all.
struct Case {
  const char* what;
  std::string args;  // after "check"
  int status;
  std::vector<std::string> lines;  // standard output, line by line
};

// A newline ends a line and does not start another: "a\nb\n" gives "a" and "b", while an empty
// line in the middle is kept. If the last line has no newline, end is npos and the huge count is
// cut by substr to what is left. Empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

TEST(Check, EveryImageOfTheFirmwareForEveryForm) {
  NEEDS("arm-none-eabi-gcc");
  NEEDS("srec_cat");
  // Each form gets a fresh folder, since the file names are the same for all and the end of each
  // round leaves logo.bmp changed.
  for (const std::string form : {"list", "string", "incbin"}) {
    SCOPED_TRACE(form);
    TempDir dir;
    const Firmware firmware(dir, form);
    ASSERT_TRUE(firmware.ok());
    firmware.patch();
    // The string form's table holds a NUL after the bytes.
    const bool nul = form == "string";
    // The size in the output is the table's, not the asset's: for 5000 bytes it is "5001 bytes: "
    // in the string form and "5000 bytes: " in the others.
    auto size = [&](int bytes) { return std::to_string(bytes + (nul ? 1 : 0)) + " bytes: "; };
    auto ok = [&](int bytes) {
      return size(bytes) +
             (nul ? "ok: the asset's " + std::to_string(bytes) + " bytes and the string form's NUL"
                  : std::string("ok"));
    };
    const std::string logo = "logo.bmp: logo_Table in .ExtFlash at 0x90000000, ";
    const std::string logoOk = logo + ok(5000);
    // The last address is inclusive: 5000 is 0x1388, so the table ends at 0x90000000 + 0x1387, and
    // one byte later with the NUL.
    const std::string logoEnd = nul ? "0x90001388" : "0x90001387";
    // The address is left open after its first digits because it depends on the code the compiler
    // places before the table. The verdict comes later in the line, so for icon it is the status 0
    // of a case that shows the match.
    const std::string iconAt = "icon.bmp: icon_Table in .text at 0x080";
    const std::string notLinked =
        "unused.bmp: unused_Table: not linked: absent from 'fw.elf', or dropped by the linker "
        "(--gc-sections drops what nothing uses)";
    const std::string differs = "the bytes differ from offset 5 on (";
    // Addresses come from the ELF and bytes from the image, which is why patched.hex is checked
    // against the unchanged fw.elf. A raw image carries no address of its own, so qspi.bin needs
    // --base; 2415919104 is 0x90000000 in decimal, which covers both notations. The last base
    // leaves 16 addresses below the end of the 64-bit range, fewer than the image has bytes, and
    // counts as a usage error.
    const std::vector<Case> cases = {
        {"the ELF", "fw.elf logo.bmp icon.bmp", 0, {logoOk, iconAt}},
        {"Intel HEX", "fw.hex logo.bmp icon.bmp --elf fw.elf", 0, {logoOk, iconAt}},
        {"S-record", "fw.srec logo.bmp icon.bmp --elf fw.elf", 0, {logoOk, iconAt}},
        {"S-record of srec_cat", "fw.s37 logo.bmp --elf fw.elf", 0, {logoOk}},
        {"the internal flash",
         "internal.bin icon.bmp logo.bmp --elf fw.elf",
         1,
         {iconAt, logo + size(5000) + "'internal.bin' does not hold 0x90000000 to " + logoEnd}},
        {"the QSPI flash with its base",
         "qspi.bin logo.bmp --elf fw.elf --base 0x90000000",
         0,
         {logoOk}},
        {"a QSPI image cut short",
         "short.bin logo.bmp --elf fw.elf --base 2415919104",
         1,
         {logo + size(5000) + "'short.bin' does not hold 0x90000000 to " + logoEnd}},
        {"a byte changed in the ELF", "patched.elf logo.bmp", 1, {logo + size(5000) + differs}},
        {"a byte changed in the HEX",
         "patched.hex logo.bmp --elf fw.elf",
         1,
         {logo + size(5000) + differs}},
        {"a NOLOAD section",
         "fw.elf cold.bmp",
         1,
         {"cold.bmp: cold_Table in .noload, " + size(64) +
          "its section holds no bytes in the image (NOBITS, NOLOAD, or outside every loadable "
          "segment), so the table reads as zeros"}},
        {"a table that --gc-sections dropped", "fw.hex unused.bmp --elf fw.elf", 1, {notLinked}},
        {"another name", "fw.elf icon.bmp --name logo", 1, {"icon.bmp: logo_Table in .ExtFlash"}},
        {"a base past the last address",
         "qspi.bin logo.bmp --elf fw.elf --base 0xFFFFFFFFFFFFFFF0",
         2,
         {}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The command runs inside the folder so that the arguments can be bare names, and the
      // messages then quote them as the expected lines do, such as 'fw.elf'.
      const CliRun checked =
          cli(dir, "check " + c.args, "cd " + shellWord(dir.path().string()) + " && ");
      EXPECT_EQ(checked.status, c.status) << checked.out << checked.err;
      const std::vector<std::string> lines = linesOf(checked.out);
      // The counts must agree before the loop, which indexes both lists with the same i.
      ASSERT_EQ(lines.size(), c.lines.size()) << checked.out << checked.err;
      for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(c.lines[i])) << lines[i] << "\nwant: " << c.lines[i];
    }
    // The ELF's own listing: every table of Brontel's shape with its place, and the totals.
    const CliRun listed = cli(dir, "check fw.elf", "cd " + shellWord(dir.path().string()) + " && ");
    EXPECT_EQ(listed.status, 0);
    // cold_Table is listed although the image holds no bytes for it, while the dropped table must
    // not appear at all.
    for (const std::string& line : std::vector<std::string>{
             "TABLE", "icon_Table  .text", "cold_Table  .noload    no bytes",
             "logo_Table  .ExtFlash  0x90000000",
             ".ExtFlash: 1 table, " + std::to_string(5000 + (nul ? 1 : 0)) + " bytes"})
      EXPECT_NE(listed.out.find(line), std::string::npos) << line << "\n" << listed.out;
    EXPECT_EQ(listed.out.find("unused"), std::string::npos);
    // The asset changed after the link: other bytes, or another size, in every image. A record
    // image compares it as it is read.
    const std::string original = readFile(dir.file("logo.bmp"));
    // Two bytes are changed, at 4000 and at the very last offset, 4999; the verdict has to name
    // the first of them.
    std::string changed = original;
    changed[4000] = static_cast<char>(changed[4000] ^ 1);
    changed[4999] = static_cast<char>(changed[4999] ^ 1);
    const std::string place = "cd " + shellWord(dir.path().string()) + " && ";
    // The second asset differs in its bytes and in its size, and the size must be what is
    // reported. The third is a true prefix of the table, so a comparison that stopped at the end
    // of the asset would find no difference.
    const struct {
      std::string asset, says;
    } changes[] = {
        {changed, "the bytes differ from offset 4000 on"},
        {changed + "xy", "the size differs: the asset has 5002 bytes now"},
        {original.substr(0, 4999), "the size differs: the asset has 4999 bytes now"},
    };
    // The images are not built again; only logo.bmp is rewritten. This has to stay after the cases
    // above, which need the asset as it was linked.
    for (const std::string image : {"fw.elf", "fw.hex --elf fw.elf", "fw.srec --elf fw.elf"}) {
      for (const auto& change : changes) {
        SCOPED_TRACE(image + ", " + change.says);
        dir.write("logo.bmp", change.asset);
        const CliRun checked = cli(dir, "check " + image + " logo.bmp", place);
        EXPECT_EQ(checked.status, 1);
        EXPECT_NE(checked.out.find(change.says), std::string::npos) << checked.out;
      }
    }
  }
}

// A verifier never turns doubt into ok: each image, asset and table that once passed wrongly, or
// got a verdict that sent the user the wrong way, with what check must say now.
TEST(Check, NeverSaysOkWrongly) {
  NEEDS("gcc");
  NEEDS("arm-none-eabi-gcc");
  NEEDS("srec_cat");
  TempDir dir;
  const std::string place = "cd " + shellWord(dir.path().string()) + " && ";
  auto in = [&](const std::string& line) { return run(place + line) == 0; };
  const std::string lib = std::string(kLibrary) + " -I. ";
  // A list table that ends in a NUL, whose asset then lost that byte; a string table with its
  // descriptor and one without (dropped by --gc-sections); a stale global table beside a local
  // namesake that holds the new bytes; a bundle of the string form, counted by its index.
  dir.write("t.bmp", std::string("abc\0", 4));
  dir.write("s.bmp", "string");
  dir.write("g.bmp", "gone");
  dir.write("ro.bmp", "old!");
  std::filesystem::create_directories(dir.path() / "assets");
  dir.write("assets/b.bmp", "bundled");
  // What main reads decides what survives --gc-sections. t, s and ro are read through their
  // descriptors, while g_Table is read directly, so nothing refers to the descriptor of g and the
  // linker drops it. other() keeps the local ro_Table in the program.
  dir.write("main.c",
            "#include \"t.h\"\n#include \"s.h\"\n#include \"g.h\"\n#include \"ro.h\"\n"
            "#include \"ui.h\"\nconst unsigned char *other(void);\n"
            "int main(void) { return t.size + s.size + g_Table[0] + ro.size + *other() + "
            "ui_Index[0].data[0]; }\n");
  // The local table holds "new!", the very bytes that ro.bmp gets after the link. A check that
  // picked this symbol by its name would report a match.
  dir.write("other.c",
            "static const unsigned char ro_Table[4] = {'n', 'e', 'w', '!'};\n"
            "const unsigned char *other(void) { return ro_Table; }\n");
  for (const std::string line : {"t.bmp --name t", "s.bmp --name s --table-form string",
                                 "g.bmp --name g --table-form string", "ro.bmp --name ro"}) {
    // Takes two characters after "--name ", then cuts at a space: "s.bmp --name s --table-form
    // string" gives "s " and then "s", while "ro" stays whole. A name of three characters or more
    // would be cut short.
    const std::string name = line.substr(line.find("--name ") + 7, 2);
    const std::string stem = name.substr(0, name.find(' '));
    ASSERT_EQ(
        cli(dir, "to-c " + line + " --header --include-prefix '' -o " + stem + ".c", place).status,
        0);
  }
  ASSERT_EQ(cli(dir, "bundle assets -o ui.c --include-prefix '' --table-form string", place).status,
            0);
  // The link must come before t.bmp and ro.bmp are rewritten, so that the program holds their old
  // bytes, and before Firmware is built, which writes its own main.c into the same folder.
  ASSERT_TRUE(in("gcc -O2 -ffunction-sections -fdata-sections -Wl,--gc-sections" + lib +
                 "main.c other.c t.c s.c g.c ro.c ui.c -o host && gcc -c" + lib +
                 "t.c -o t.o && strip -o stripped host"));
  // The table still holds "abc" and a NUL, just what a string table of this asset would look like.
  // As it is a list table, the extra byte must count as a difference in size.
  dir.write("t.bmp", "abc");
  dir.write("ro.bmp", "new!");
  // The logo is the only content of .ExtFlash, so qspi.bin begins with ":1", as an Intel HEX
  // record could.
  const Firmware firmware(dir, "list", ":1");
  ASSERT_TRUE(firmware.ok());
  const std::string hex = readFile(dir.file("fw.hex")), srec = readFile(dir.file("fw.srec")),
                    s37 = readFile(dir.file("fw.s37"));
  // The search starts before the final newline and so finds the one that ends the line before:
  // "a\nb\n" becomes "a\n". In the HEX and S-record files this removes the record that closes the
  // file.
  auto withoutLastLine = [](const std::string& text) {
    return text.substr(0, text.rfind('\n', text.size() - 2) + 1);
  };
  dir.write("no-eof.hex", withoutLastLine(hex));
  dir.write("no-end.srec", withoutLastLine(srec));
  // Appends a copy of the second line, newline included. The distance between the first two
  // newlines is its length: in "S0\nS3\nS7\n" they are at 2 and 5, which gives the three
  // characters "S3\n".
  dir.write("after-end.srec",
            srec + srec.substr(srec.find('\n') + 1,
                               srec.find('\n', srec.find('\n') + 1) - srec.find('\n')));
  // Position of the S5 record itself, past the newline that was matched with it. The record must
  // be there: npos + 1 is 0, and the first line would be replaced instead.
  const std::size_t count = s37.find("\nS5") + 1;
  std::string wrongCount = s37;
  // The new record is valid in itself, with 03 + 00 + 01 = 04 and the checksum FB, so only its
  // count of 1 can be what check rejects.
  wrongCount.replace(count, s37.find('\n', count) - count, "S5030001FB");
  dir.write("wrong-count.s37", wrongCount);
  dir.write("bom.hex", "\xEF\xBB\xBF" + hex);
  // Segment 0, then 32 bytes at its offset 0xFFF0: srec_cat wraps them, objcopy does not.
  dir.write("segment.hex",
            ":020000020000FC\n:20FFF000" + std::string(64, '0') + "F1\n:00000001FF\n");
  struct Fixture {
    const char* what;
    std::string args;
    int status;
    std::string words;  // in standard output, or in standard error for a file error
  };
  const std::string logoOk = "logo.bmp: logo_Table in .ExtFlash at 0x90000000, 5000 bytes: ok";
  // segment.hex has correct checksums, so only its range is at fault: 0xFFF0 + 0x20 is 0x10010, 16
  // bytes past the segment. The table of g has 5 bytes with its NUL, and without a descriptor
  // nothing tells whether that last byte is data. The final entry shows that with --base a file
  // starting like HEX is still read as raw.
  const std::vector<Fixture> fixtures = {
      {"a list table one NUL longer than its asset", "host t.bmp", 1,
       "4 bytes: the size differs: the asset has 3 bytes now"},
      {"a string table counted by its descriptor", "host s.bmp", 0,
       "ok: the asset's 6 bytes and the string form's NUL"},
      {"a string table whose descriptor is not linked", "host g.bmp --name g", 1,
       "nothing in the image counts 4 bytes for it"},
      {"a stale table beside a local namesake", "host ro.bmp", 1,
       "another symbol of this name, local to its file, is not it): the bytes differ from offset "
       "0"},
      {"a bundle's string table, counted by its index", "host --bundle assets --name ui", 0,
       "ok: the asset's 7 bytes and the string form's NUL"},
      {"a missing asset", "host missing.bmp", 1, "cannot open 'missing.bmp'"},
      {"a stripped ELF", "stripped t.bmp", 1, "holds no symbol table (stripped)"},
      {"a relocatable object", "t.o t.bmp", 1, "a relocatable object (ET_REL)"},
      {"HEX without its end-of-file record", "no-eof.hex logo.bmp --elf fw.elf", 1,
       "no end-of-file record"},
      {"S-records without termination", "no-end.srec logo.bmp --elf fw.elf", 1,
       "no termination record (S7, S8 or S9)"},
      {"a record after the termination", "after-end.srec logo.bmp --elf fw.elf", 1,
       "a record after the termination record"},
      {"a wrong S5 count", "wrong-count.s37 logo.bmp --elf fw.elf", 1, "a record count of 1 after"},
      {"a type 02 record past its segment", "segment.hex logo.bmp --elf fw.elf", 1,
       "runs past the end of its 64 KiB segment"},
      {"HEX after a byte-order mark", "bom.hex logo.bmp --elf fw.elf", 0, logoOk},
      {"a raw image that begins with ':'", "qspi.bin logo.bmp --elf fw.elf --base 0x90000000", 0,
       logoOk},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.what);
    const CliRun checked = cli(dir, "check " + f.args, place);
    EXPECT_EQ(checked.status, f.status) << checked.out << checked.err;
    // Both streams are searched together, because verdicts go to standard output and file errors
    // to standard error.
    EXPECT_NE((checked.out + checked.err).find(f.words), std::string::npos)
        << checked.out << checked.err;
  }
}

// A 64-bit host program holds its tables as the firmware does.
TEST(Check, AHostProgramOf64Bits) {
  NEEDS("gcc");
  TempDir dir;
  dir.write("icon.bmp", testing::randomBytes(3000, 9));
  dir.write("main.c", "#include \"icon.h\"\nint main(void) { return icon.table[0] == 1; }\n");
  const std::string place = "cd " + shellWord(dir.path().string()) + " && ";
  ASSERT_EQ(
      cli(dir, "to-c icon.bmp --name icon --header --include-prefix '' -o icon.c", place).status,
      0);
  ASSERT_EQ(run(place + "gcc -O2" + kLibrary + " main.c icon.c -o host"), 0);
  const CliRun checked = cli(dir, "check host icon.bmp", place);
  EXPECT_EQ(checked.status, 0) << checked.err;
  // Only the start and the end of the output are compared, as the address between them depends on
  // the host's linker.
  EXPECT_TRUE(checked.out.starts_with("icon.bmp: icon_Table in .rodata at 0x")) << checked.out;
  EXPECT_TRUE(checked.out.ends_with(", 3000 bytes: ok\n")) << checked.out;
}

TEST(Check, UsageAndFileErrors) {
  TempDir dir;
  dir.write("a.hex", ":00000001FF\n");
  dir.write("a.bin", "raw");
  // Just the four magic bytes: enough to be taken for an ELF file, too short to be read as one.
  // The literal is in two parts because the escape would otherwise take the E as a further hex
  // digit.
  dir.write("x.elf",
            "\x7F"
            "ELF");
  // The checksum is wrong: the bytes add up to 01, which calls for FF. The table below still
  // expects the complaint about x.elf, so the ELF has to be read before this file's records are
  // reported.
  dir.write("bad.hex", ":00000001FE\n");
  const std::string place = "cd " + shellWord(dir.path().string()) + " && ";
  struct Error {
    std::string args;
    int status;
    std::string err;
  };
  // Many entries hold a second problem, and so fix the order of the checks. "--base 0x" is
  // reported although x.elf is damaged, and a missing --elf although x.bmp does not exist: the
  // command line is judged before the files. Ports 0 and 65536 lie just outside the valid range.
  // An IPv6 host needs brackets; with them the command gets as far as reading x.elf. No entry
  // needs a GDB server to be running.
  for (const Error& e : {
           Error{"", 2, "missing INPUT"},
           Error{"a.hex", 2, "'a.hex' is an Intel HEX image: give the linked ELF file with --elf"},
           Error{"a.bin x.bmp", 2, "'a.bin' is a raw image: give the linked ELF file with --elf"},
           Error{"x.elf --elf x.elf", 2, "'x.elf' is an ELF file, which holds its own addresses"},
           Error{"a.hex --elf x.elf --base 0", 1, "cannot read 'x.elf': damaged ELF file"},
           Error{"a.bin --elf x.elf --base 0x", 2, "invalid --base '0x': use a number"},
           Error{"a.bin --elf x.elf --base 12ab", 2, "invalid --base '12ab'"},
           Error{"x.elf a.bmp b.bmp --name a", 2, "--name cannot be used with several assets"},
           Error{"x.elf --name a", 2, "--name needs ASSET"},
           Error{"a.hex --elf a.bin", 1, "cannot read 'a.bin': not an ELF file"},
           Error{"x.elf", 1,
                 "cannot read 'x.elf': damaged ELF file at offset 0: the "
                 "identification lies past the end of the file"},
           Error{"bad.hex --elf x.elf", 1, "cannot read 'x.elf': damaged ELF file"},
           Error{"missing.elf", 1, "cannot open 'missing.elf': "},
           Error{"--gdb localhost:3333 a.bmp", 2, "--gdb needs --elf ELF"},
           Error{"--gdb localhost:3333 --elf x.elf --base 0", 2, "--gdb reads the target's memory"},
           Error{"--gdb localhost:0 --elf x.elf", 2, "invalid --gdb 'localhost:0'"},
           Error{"--gdb localhost:65536 --elf x.elf", 2, "invalid --gdb 'localhost:65536'"},
           Error{"--gdb localhost --elf x.elf", 2, "invalid --gdb 'localhost'"},
           Error{"--gdb ::1:3333 --elf x.elf", 2, "invalid --gdb '::1:3333'"},
           Error{"--gdb [::1]:3333 --elf x.elf --timeout 0", 2, "invalid --timeout '0'"},
           Error{"--gdb [::1]:3333 --elf x.elf --timeout 1.", 2, "invalid --timeout '1.'"},
           Error{"--gdb [::1]:3333 --elf x.elf", 1, "cannot read 'x.elf': damaged ELF file"},
       }) {
    SCOPED_TRACE(e.args);
    const CliRun checked = cli(dir, "check " + e.args, place);
    EXPECT_EQ(checked.status, e.status);
    EXPECT_TRUE(checked.err.starts_with("brontel-cli: " + e.err)) << checked.err;
  }
}

}  // namespace
}  // namespace brontel
