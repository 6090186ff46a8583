#pragma once
// Small linked ELF files, 32- and 64-bit little-endian, built byte by byte for the tests of the
// readers that take them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace brontel::testing {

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

inline void put(std::string& bytes, std::size_t at, std::uint64_t value, unsigned width) {
  if (bytes.size() < at + width) bytes.resize(at + width);
  for (unsigned i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Where a built file's entries lie, for the tests that damage them.
struct ElfPlaces {
  std::size_t segment, headers, symbol;
};

// A linked little-endian ELF file with one loadable section .rodata of 16 bytes at 0x1000 and
// one global object logo_Table in it.
inline std::string elfFile(const ElfFields& fields, ElfPlaces* places = nullptr) {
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

}  // namespace brontel::testing
