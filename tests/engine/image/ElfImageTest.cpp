// The ELF reader on small ELF32 and ELF64 files built here byte by byte: its header, segments,
// sections and symbols, many sections with the extended numbering, and the damage that must be
// told as damage, not as a table without bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "FileError.h"
#include "image/AssetCheck.h"
#include "image/ElfImage.h"

namespace brontel {
namespace {

struct ElfFields {
  bool wide = false;         // ELF64 rather than ELF32
  std::size_t sections = 9;  // in all: null, names, strings, symbols, indexes,
                             // fillers, and the table's .rodata last
  std::uint16_t type = 2;    // ET_EXEC
  std::optional<std::uint16_t> shndx =
      std::nullopt;              // as written; default: the index or SHN_XINDEX
  bool indexTable = true;        // whether section 4 is SHT_SYMTAB_SHNDX
  bool symbols = true;           // whether section 3 is SHT_SYMTAB
  std::uint32_t value = 0x1000;  // the table's st_value
};

// Where each field of one class lies: in the file header, a program header, a section header
// and a symbol, with the widths of an address and of each entry, after the System V ABI.
struct ElfLayout {
  unsigned w, header, segment, section, symbol;
  std::size_t type, phoff, shoff, phentsize, phnum, shentsize, shnum, shstrndx;
  std::size_t pOffset, pVaddr, pPaddr, pFilesz, pMemsz;
  std::size_t shName, shType, shFlags, shAddr, shOffset, shSize, shLink;
  std::size_t stName, stValue, stSize, stInfo, stShndx;
};
constexpr ElfLayout kLayout32 = {4,  52, 32, 40, 16, 16, 28, 32, 42, 44, 46, 48, 50, 4,  8,
                                 12, 16, 20, 0,  4,  8,  12, 16, 20, 24, 0,  4,  8,  12, 14};
constexpr ElfLayout kLayout64 = {8,  64, 56, 64, 24, 16, 32, 40, 54, 56, 58, 60, 62, 8, 16,
                                 24, 32, 40, 0,  4,  8,  16, 24, 32, 40, 0,  8,  16, 4, 6};

void put(std::string& bytes, std::size_t at, std::uint64_t value, unsigned width) {
  if (bytes.size() < at + width) bytes.resize(at + width);
  for (unsigned i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Where a built file's entries lie, for the tests that damage them.
struct ElfPlaces {
  std::size_t segment, headers, symbol;
};

// A linked little-endian ELF file with one loadable section .rodata of 16 bytes at 0x1000 and
// one global object logo_Table in it.
std::string elfFile(const ElfFields& fields, ElfPlaces* places = nullptr) {
  const ElfLayout& l = fields.wide ? kLayout64 : kLayout32;
  const std::string names =
      std::string("\0.shstrtab\0.strtab\0.symtab\0.symtab_shndx\0.rodata\0", 49);
  const std::string strings = std::string("\0logo_Table\0", 12);
  const std::size_t n = fields.sections, table = n - 1;
  const std::size_t data = l.header + l.segment, namesAt = data + 16,
                    stringsAt = namesAt + names.size(), symbolsAt = stringsAt + strings.size(),
                    indexesAt = symbolsAt + 2 * l.symbol, headersAt = indexesAt + 8;
  std::string elf(headersAt + l.section * n, '\0');
  elf.replace(0, 4,
              "\x7F"
              "ELF");
  elf[4] = fields.wide ? 2 : 1;
  elf[5] = elf[6] = 1;
  put(elf, l.type, fields.type, 2);
  put(elf, l.type + 2, 40, 2);  // EM_ARM
  put(elf, l.type + 4, 1, 4);
  put(elf, l.phoff, l.header, l.w);
  put(elf, l.shoff, headersAt, l.w);
  put(elf, l.phentsize - 2, l.header, 2);
  put(elf, l.phentsize, l.segment, 2);
  put(elf, l.phnum, 1, 2);
  put(elf, l.shentsize, l.section, 2);
  const bool extended = n >= 0xFF00;
  put(elf, l.shnum, extended ? 0 : n, 2);
  put(elf, l.shstrndx, extended ? 0xFFFF : 1, 2);
  // PT_LOAD of the table's bytes at 0x1000.
  const std::size_t segment = l.header;
  put(elf, segment, 1, 4);
  for (const auto& [field, value] : {std::pair{l.pOffset, data},
                                     {l.pVaddr, 0x1000},
                                     {l.pPaddr, 0x1000},
                                     {l.pFilesz, 16},
                                     {l.pMemsz, 16}})
    put(elf, segment + field, value, l.w);
  elf.replace(namesAt, names.size(), names);
  elf.replace(stringsAt, strings.size(), strings);
  const std::size_t symbol = symbolsAt + l.symbol;
  put(elf, symbol + l.stName, 1, 4);
  put(elf, symbol + l.stValue, fields.value, l.w);
  put(elf, symbol + l.stSize, 16, l.w);
  put(elf, symbol + l.stInfo, 0x11, 1);  // STB_GLOBAL, STT_OBJECT
  put(elf, symbol + l.stShndx, fields.shndx.value_or(table < 0xFF00 ? table : 0xFFFF), 2);
  put(elf, indexesAt + 4, table, 4);
  auto header = [&](std::size_t index, std::uint32_t name, std::uint32_t type, std::uint32_t flags,
                    std::uint32_t address, std::size_t offset, std::size_t size,
                    std::uint32_t link) {
    const std::size_t at = headersAt + l.section * index;
    put(elf, at + l.shName, name, 4);
    put(elf, at + l.shType, type, 4);
    put(elf, at + l.shFlags, flags, l.w);
    put(elf, at + l.shAddr, address, l.w);
    put(elf, at + l.shOffset, offset, l.w);
    put(elf, at + l.shSize, size, l.w);
    put(elf, at + l.shLink, link, 4);
  };
  if (extended) header(0, 0, 0, 0, 0, 0, n, 1);
  header(1, 1, 3, 0, 0, namesAt, names.size(), 0);
  header(2, 11, 3, 0, 0, stringsAt, strings.size(), 0);
  header(3, 19, fields.symbols ? 2 : 1, 0, 0, symbolsAt, 2 * l.symbol, 2);
  header(4, 27, fields.indexTable ? 18 : 1, 0, 0, indexesAt, 8, 3);
  header(table, 41, 1, 2, 0x1000, data, 16, 0);
  if (places) *places = {segment, headersAt, symbol};
  return elf;
}

std::string elf32(const ElfFields& fields) { return elfFile(fields); }

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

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
  for (const std::size_t sections : {std::size_t{9}, std::size_t{65300}}) {
    SCOPED_TRACE(sections);
    const std::string elf = elf32({.sections = sections});
    const ElfImage image("fw.elf", bytesOf(elf));
    ASSERT_EQ(image.sections().size(), sections);
    ASSERT_EQ(image.symbols().size(), 1u);
    EXPECT_EQ(image.symbols()[0].section, sections - 1);
    EXPECT_EQ(image.sections()[sections - 1].name, ".rodata");
    const LinkedTable table = AssetCheck(image, nullptr).find("logo_Table");
    EXPECT_EQ(table.where, LinkedTable::Where::InImage);
    EXPECT_EQ(table.loadAddress, 0x1000u);
  }
}

// Each is a damaged or unexpected file, worded as what it is, never a table without bytes.
TEST(ElfImage, DamageIsToldAsDamage) {
  struct Case {
    const char* what;
    ElfFields fields;
    std::string error;
  };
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
    ElfPlaces at{};
    const std::string good = elfFile({.wide = wide}, &at);
    const std::size_t rodata = at.headers + 8 * l.section, symbols = at.headers + 3 * l.section;
    constexpr std::uint64_t kFar = 0x7FFF0000;
    struct Damage {
      const char* field;
      std::size_t offset;
      unsigned width;
      std::uint64_t value;
      std::string says;
    };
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
      std::string elf = good;
      put(elf, damage.offset, damage.value, damage.width);
      const std::string says = englishError(elf);
      EXPECT_NE(says.find(damage.says), std::string::npos) << says;
    }
    for (const std::size_t cut : {std::size_t{10}, std::size_t{l.header} - 1}) {
      const std::string says = englishError(good.substr(0, cut));
      EXPECT_NE(says.find(cut < 16 ? "the identification" : "the file header"), std::string::npos)
          << says;
    }
  }
}

}  // namespace
}  // namespace brontel
