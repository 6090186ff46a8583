#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FileError.h"

namespace brontel {

class ByteFields;

// A linked ELF file, 32- or 64-bit, little-endian: its sections, loadable segments and symbol
// table, read after the System V ABI with every offset and size checked against the file.
class ElfImage {
 public:
  struct Section {
    std::string name;
    std::uint32_t type = 0;
    std::uint64_t flags = 0, address = 0, offset = 0, size = 0, link = 0;
    bool holdsBytes() const noexcept { return type != kNoBits; }
  };
  struct Segment {
    std::uint32_t type = 0;
    std::uint64_t offset = 0, virtualAddress = 0, physicalAddress = 0, fileSize = 0, memorySize = 0;
  };
  struct Symbol {
    std::string name;
    std::uint64_t value = 0, size = 0;
    std::uint8_t type = 0;
    std::uint8_t binding = 0;   // kLocal, kGlobal, kWeak, ...
    std::uint32_t section = 0;  // the index of its section; 0: none (undefined, absolute, common)
    std::uint64_t entry = 0;    // where its entry lies in the file, for messages
  };
  static constexpr std::uint32_t kNoBits = 8;
  static constexpr std::uint8_t kObject = 1;
  static constexpr std::uint8_t kLocal = 0;

  // Whether `bytes` begin as an ELF file does.
  static bool isElf(std::span<const std::uint8_t> bytes);
  // Reads `bytes`, which stay the caller's while this lives; throws FileError naming `name`
  // where the file is damaged, big-endian, or a relocatable object rather than a linked image.
  ElfImage(std::string_view name, std::span<const std::uint8_t> bytes);

  const std::vector<Section>& sections() const noexcept { return sections_; }
  const std::vector<Segment>& segments() const noexcept { return segments_; }
  const std::vector<Symbol>& symbols() const noexcept { return symbols_; }
  std::span<const std::uint8_t> bytes() const noexcept { return bytes_; }
  // Whether it has a symbol table at all: a stripped file has none.
  bool hasSymbolTable() const noexcept { return hasSymbolTable_; }
  // The width of an address: 4 for ELF32, 8 for ELF64.
  unsigned addressWidth() const noexcept { return addressWidth_; }
  // The damage found at `offset` of the file, worded as the reader words its own.
  FileError damaged(std::uint64_t offset, std::string_view what) const;
  // The section of a symbol, or null where it has none.
  const Section* sectionOf(const Symbol& symbol) const;
  // The segment of the program headers that loads a section's file bytes; null for none.
  const Segment* loadingSegment(const Section& section) const;
  // Where the loader puts the section's first byte: its load address (LMA).
  static std::uint64_t loadAddress(const Section& section, const Segment& segment) {
    return segment.physicalAddress + (section.offset - segment.offset);
  }

 private:
  struct Header;
  Header readHeader(const ByteFields& file);
  void readSegments(const ByteFields& file, const Header& header);
  void readSections(const ByteFields& file, const Header& header);
  void readSymbols(const ByteFields& file, std::size_t table, std::uint64_t link);
  Symbol readSymbol(const ByteFields& file, std::uint64_t at, std::uint64_t n,
                    const Section* indexes) const;

  std::string name_;
  std::span<const std::uint8_t> bytes_;
  unsigned addressWidth_ = 4;
  bool hasSymbolTable_ = false;
  std::vector<Section> sections_;
  std::vector<Segment> segments_;
  std::vector<Symbol> symbols_;
};

}  // namespace brontel
