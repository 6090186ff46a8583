// The ELF reader on small ELF32 files built here byte by byte: many sections with the extended
// numbering, and the damage that must be told as damage, not as a table without bytes.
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
  std::size_t sections = 9;  // in all: null, names, strings, symbols, indexes,
                             // fillers, and the table's .rodata last
  std::uint16_t type = 2;    // ET_EXEC
  std::optional<std::uint16_t> shndx =
      std::nullopt;              // as written; default: the index or SHN_XINDEX
  bool indexTable = true;        // whether section 4 is SHT_SYMTAB_SHNDX
  bool symbols = true;           // whether section 3 is SHT_SYMTAB
  std::uint32_t value = 0x1000;  // the table's st_value
};

void put(std::string& bytes, std::size_t at, std::uint64_t value, unsigned width) {
  if (bytes.size() < at + width) bytes.resize(at + width);
  for (unsigned i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A linked little-endian ELF32 file with one loadable section .rodata of 16 bytes at 0x1000 and
// one global object logo_Table in it.
std::string elf32(const ElfFields& fields) {
  const std::string names =
      std::string("\0.shstrtab\0.strtab\0.symtab\0.symtab_shndx\0.rodata\0", 49);
  const std::string strings = std::string("\0logo_Table\0", 12);
  const std::size_t n = fields.sections, table = n - 1;
  const std::size_t data = 52 + 32, namesAt = data + 16, stringsAt = namesAt + names.size(),
                    symbolsAt = stringsAt + strings.size(), indexesAt = symbolsAt + 32,
                    headersAt = indexesAt + 8;
  std::string elf(headersAt + 40 * n, '\0');
  elf.replace(0, 7,
              "\x7F"
              "ELF\x01\x01\x01");
  put(elf, 16, fields.type, 2);
  put(elf, 18, 40, 2);  // EM_ARM
  put(elf, 20, 1, 4);
  put(elf, 28, 52, 4);  // e_phoff
  put(elf, 32, headersAt, 4);
  put(elf, 40, 52, 2);
  put(elf, 42, 32, 2);
  put(elf, 44, 1, 2);
  put(elf, 46, 40, 2);
  const bool extended = n >= 0xFF00;
  put(elf, 48, extended ? 0 : n, 2);
  put(elf, 50, extended ? 0xFFFF : 1, 2);
  // PT_LOAD of the table's bytes at 0x1000.
  for (const auto& [at, value] :
       {std::pair{52, 1}, {56, data}, {60, 0x1000}, {64, 0x1000}, {68, 16}, {72, 16}})
    put(elf, static_cast<std::size_t>(at), value, 4);
  elf.replace(namesAt, names.size(), names);
  elf.replace(stringsAt, strings.size(), strings);
  const std::size_t symbol = symbolsAt + 16;
  put(elf, symbol, 1, 4);
  put(elf, symbol + 4, fields.value, 4);
  put(elf, symbol + 8, 16, 4);
  put(elf, symbol + 12, 0x11, 1);  // STB_GLOBAL, STT_OBJECT
  put(elf, symbol + 14, fields.shndx.value_or(table < 0xFF00 ? table : 0xFFFF), 2);
  put(elf, indexesAt + 4, table, 4);
  auto header = [&](std::size_t index, std::uint32_t name, std::uint32_t type, std::uint32_t flags,
                    std::uint32_t address, std::size_t offset, std::size_t size,
                    std::uint32_t link) {
    const std::size_t at = headersAt + 40 * index;
    for (const auto& [field, value] : {std::pair<int, std::uint64_t>{0, name},
                                       {4, type},
                                       {8, flags},
                                       {12, address},
                                       {16, offset},
                                       {20, size},
                                       {24, link}})
      put(elf, at + static_cast<std::size_t>(field), value, 4);
  };
  if (extended) header(0, 0, 0, 0, 0, 0, n, 1);
  header(1, 1, 3, 0, 0, namesAt, names.size(), 0);
  header(2, 11, 3, 0, 0, stringsAt, strings.size(), 0);
  header(3, 19, fields.symbols ? 2 : 1, 0, 0, symbolsAt, 32, 2);
  header(4, 27, fields.indexTable ? 18 : 1, 0, 0, indexesAt, 8, 3);
  header(table, 41, 1, 2, 0x1000, data, 16, 0);
  return elf;
}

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

}  // namespace
}  // namespace brontel
