// The ELF reader on small ELF32 and ELF64 files built here byte by byte: its header, segments,
// sections and symbols, many sections with the extended numbering, and the damage that must be
// told as damage, not as a table without bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ElfFiles.h"
#include "FileError.h"
#include "image/AssetCheck.h"
#include "image/ElfImage.h"

namespace brontel {
namespace {

using testing::ElfFields;
using testing::elfFile;
using testing::ElfLayout;
using testing::ElfPlaces;
using testing::kLayout32;
using testing::kLayout64;
using testing::put;

// The fields pass through unchanged, so the class is whatever `wide` says; the callers here leave
// it at its default.
std::string elf32(const ElfFields& fields) { return elfFile(fields); }

// The span owns nothing: the string must outlive each use of it. A temporary string lasts only to
// the end of the full expression that makes it.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Reading the file and looking up the symbol share one try block, so the message may come from
// either step. Success gives an empty string, in which no expected text is found, so a damaged
// file that is accepted still fails its test. Exceptions other than FileError pass through.
std::string englishError(const std::string& elf) {
  try {
    const ElfImage image("fw.elf", bytesOf(elf));
    AssetCheck(image, nullptr).find("logo_Table");
  } catch (const FileError& error) {
    return error.message(Messages::Language::English);
  }
  return "";
}

TEST(ElfImage, FindsTheTableInEveryNumberingOfSections) {
  // ELF reserves 16-bit section indexes from 0xFF00 (65280) up. With 65300 sections the symbol's
  // index, 65299, no longer fits st_shndx and has to come from the SHT_SYMTAB_SHNDX table; with 9
  // it is simply 8.
  for (const std::size_t sections : {std::size_t{9}, std::size_t{65300}}) {
    SCOPED_TRACE(sections);
    const std::string elf = elf32({.sections = sections});
    const ElfImage image("fw.elf", bytesOf(elf));
    // An ASSERT here, as the lines below index into both lists.
    ASSERT_EQ(image.sections().size(), sections);
    ASSERT_EQ(image.symbols().size(), 1u);
    // The table's section is the last one, so the symbol needs the highest index there is.
    EXPECT_EQ(image.symbols()[0].section, sections - 1);
    EXPECT_EQ(image.sections()[sections - 1].name, ".rodata");
    const LinkedTable table = AssetCheck(image, nullptr).find("logo_Table");
    EXPECT_EQ(table.where, LinkedTable::Where::InImage);
    EXPECT_EQ(table.loadAddress, 0x1000u);
    EXPECT_EQ(table.runAddress, 0x1000u);  // where check --gdb reads it
    EXPECT_EQ(table.section, ".rodata");
    EXPECT_EQ(table.namesakes, 0u);
    EXPECT_FALSE(table.compared);
  }
}

// Each is a damaged or unexpected file, worded as what it is, never a table without bytes.
TEST(ElfImage, DamageIsToldAsDamage) {
  struct Case {
    const char* what;
    ElfFields fields;
    std::string error;
  };
  // Fields not named keep the builder's defaults. The table is 16 bytes at 0x1000, so a value of
  // 0x2000 falls outside it. The offset 191 follows from the layout elfFile builds and changes if
  // its parts move.
  const Case cases[] = {
      {"an index past the sections",
       {.shndx = 200},
       "damaged ELF file at offset 191: st_shndx names section 200 of 9"},
      {"SHN_XINDEX without its table",
       {.shndx = 0xFFFF, .indexTable = false},
       "st_shndx is SHN_XINDEX, but no SHT_SYMTAB_SHNDX entry gives it"},
      {"a value outside its section",
       {.value = 0x2000},
       "the symbol logo_Table lies outside its section .rodata"},
      {"a relocatable object", {.type = 1}, "a relocatable object (ET_REL)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(englishError(elf32(c.fields)).find(c.error), std::string::npos)
        << englishError(elf32(c.fields));
  }
  // A file without symbols is no damage: the constructor accepts it and only the flag tells.
  const std::string stripped = elf32({.symbols = false});
  EXPECT_FALSE(ElfImage("fw.elf", bytesOf(stripped)).hasSymbolTable());
  EXPECT_TRUE(ElfImage("fw.elf", bytesOf(elf32({}))).hasSymbolTable());
}

// Both classes read alike: the header's width, the segment, the sections by name and the
// symbol with its value, size and section.
TEST(ElfImage, ReadsBothClasses) {
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "ELF64" : "ELF32");
    const std::string elf = elfFile({.wide = wide});
    const ElfImage image("fw.elf", bytesOf(elf));
    EXPECT_EQ(image.addressWidth(), wide ? 8u : 4u);
    ASSERT_EQ(image.segments().size(), 1u);
    EXPECT_EQ(image.segments()[0].physicalAddress, 0x1000u);
    EXPECT_EQ(image.segments()[0].fileSize, 16u);
    ASSERT_EQ(image.sections().size(), 9u);
    EXPECT_EQ(image.sections()[1].name, ".shstrtab");
    EXPECT_EQ(image.sections()[8].name, ".rodata");
    ASSERT_EQ(image.symbols().size(), 1u);
    // ELF64 puts st_shndx before st_value and st_size, ELF32 after them, so equal results show
    // that each class is read by its own layout.
    const ElfImage::Symbol& symbol = image.symbols()[0];
    EXPECT_EQ(symbol.name, "logo_Table");
    EXPECT_EQ(symbol.value, 0x1000u);
    EXPECT_EQ(symbol.size, 16u);
    EXPECT_EQ(symbol.type, ElfImage::kObject);
    EXPECT_EQ(symbol.section, 8u);
    const ElfImage::Segment* loading = image.loadingSegment(image.sections()[8]);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(ElfImage::loadAddress(image.sections()[8], *loading), 0x1000u);
  }
}

// A field of each part damaged in turn, in both classes: each is an error that names what is
// wrong, never a file read as something else.
TEST(ElfImage, EachDamagedFieldIsNamed) {
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "ELF64" : "ELF32");
    const ElfLayout& l = wide ? kLayout64 : kLayout32;
    // elfFile fills in these offsets, so it has to run before they are used below.
    ElfPlaces at{};
    const std::string good = elfFile({.wide = wide}, &at);
    // Headers 8 and 3 are .rodata and the symbol table. An ELF32 section header has 40 bytes, so
    // .rodata's begins 320 bytes into the headers.
    const std::size_t rodata = at.headers + 8 * l.section, symbols = at.headers + 3 * l.section;
    // Fits a 4-byte field as well as an 8-byte one, and adding a small size does not wrap 32 bits.
    constexpr std::uint64_t kFar = 0x7FFF0000;
    struct Damage {
      const char* field;
      std::size_t offset;
      unsigned width;
      std::uint64_t value;
      std::string says;
    };
    // Widths of `l.w` differ between the classes, the literal ones do not. A leading ": " in the
    // expected text ties the field's name to the start of the detail, after the offset.
    const Damage damages[] = {
        {"EI_CLASS", 4, 1, 3, "the class or data"},
        {"EI_DATA", 5, 1, 2, "big-endian"},
        {"e_type", l.type, 2, 1, "relocatable object"},
        {"e_phoff", l.phoff, l.w, kFar, "the program headers lies past the end of the file"},
        {"e_phentsize", l.phentsize, 2, 8, ": e_phentsize"},
        {"e_shoff", l.shoff, l.w, kFar, "the section headers lies past the end of the file"},
        {"e_shentsize", l.shentsize, 2, 8, ": e_shentsize"},
        {"e_shnum", l.shnum, 2, 0x7FFF, ": e_shnum"},
        {"e_shstrndx", l.shstrndx, 2, 50, ": e_shstrndx"},
        {"p_offset", at.segment + l.pOffset, l.w, kFar, "a loadable segment lies past the end"},
        {"p_filesz", at.segment + l.pFilesz, l.w, kFar, "a loadable segment lies past the end"},
        {"sh_offset", rodata + l.shOffset, l.w, kFar, "a section lies past the end"},
        {"sh_size", rodata + l.shSize, l.w, kFar, "a section lies past the end"},
        {"sh_name", rodata + l.shName, 4, 5000, "a section name"},
        {"sh_link", symbols + l.shLink, 4, 0, ": sh_link"},
        {"st_name", at.symbol + l.stName, 4, 5000, "a symbol name"},
        {"st_shndx", at.symbol + l.stShndx, 2, 200, "st_shndx names section 200 of 9"},
    };
    for (const Damage& damage : damages) {
      SCOPED_TRACE(damage.field);
      // A fresh copy each time, so that only one field is wrong and no earlier damage hides it.
      std::string elf = good;
      put(elf, damage.offset, damage.value, damage.width);
      const std::string says = englishError(elf);
      EXPECT_NE(says.find(damage.says), std::string::npos) << says;
    }
    // Ten bytes end inside the 16-byte identification; one byte less than the header leaves the
    // identification whole, so the error must name the header instead.
    for (const std::size_t cut : {std::size_t{10}, std::size_t{l.header} - 1}) {
      const std::string says = englishError(good.substr(0, cut));
      EXPECT_NE(says.find(cut < 16 ? "the identification" : "the file header"), std::string::npos)
          << says;
    }
  }
}

}  // namespace
}  // namespace brontel
