#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brontel {

// A linked ELF file, 32- or 64-bit, little-endian: its sections, loadable segments and symbol
// table, read after the System V ABI with every offset and size checked against the file.
class ElfImage {
 public:
  struct Section {
    std::string name;
    std::uint32_t type = 0;
    std::uint64_t flags = 0, address = 0, offset = 0, size = 0;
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
    std::uint32_t section = 0;  // the index of its section; 0 or 0xFF00 and above: none of ours
  };
  static constexpr std::uint32_t kNoBits = 8;
  static constexpr std::uint8_t kObject = 1;

  // Whether `bytes` begin as an ELF file does.
  static bool isElf(std::span<const std::uint8_t> bytes);
  // Reads `bytes`, which stay the caller's while this lives; throws FileError naming `name`.
  ElfImage(std::string_view name, std::span<const std::uint8_t> bytes);

  const std::vector<Section>& sections() const noexcept { return sections_; }
  const std::vector<Segment>& segments() const noexcept { return segments_; }
  const std::vector<Symbol>& symbols() const noexcept { return symbols_; }
  std::span<const std::uint8_t> bytes() const noexcept { return bytes_; }
  // The section of a symbol, or null where it has none.
  const Section* sectionOf(const Symbol& symbol) const;
  // The segment of the program headers that loads a section's file bytes; null for none.
  const Segment* loadingSegment(const Section& section) const;
  // Where the loader puts the section's first byte: its load address (LMA).
  static std::uint64_t loadAddress(const Section& section, const Segment& segment) {
    return segment.physicalAddress + (section.offset - segment.offset);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::vector<Section> sections_;
  std::vector<Segment> segments_;
  std::vector<Symbol> symbols_;
};

}  // namespace brontel
