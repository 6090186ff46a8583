#include "image/ElfImage.h"

#include <algorithm>

#include "Messages.h"
#include "image/ByteFields.h"

namespace brontel {

namespace {

constexpr std::uint8_t kMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr std::uint32_t kLoad = 1;                // PT_LOAD
constexpr std::uint32_t kSymbolTable = 2;         // SHT_SYMTAB
constexpr std::uint32_t kIndexTable = 18;         // SHT_SYMTAB_SHNDX
constexpr std::uint64_t kRelocatable = 1;         // ET_REL
constexpr std::uint32_t kExtendedIndex = 0xFFFF;  // SHN_XINDEX
constexpr std::uint32_t kFirstReserved = 0xFF00;  // SHN_LORESERVE

// The layout of the headers and entries of one ELF class.
struct ElfClass {
  unsigned address;  // width of an address or offset
  std::uint64_t headerSize, segmentEntry, sectionEntry, symbolEntry;
};
constexpr ElfClass kElf32 = {4, 52, 32, 40, 16};
constexpr ElfClass kElf64 = {8, 64, 56, 64, 24};

// The NUL-terminated name at `offset` of a string table.
std::string nameAt(const ByteFields& file, const ElfImage::Section& strings, std::uint64_t offset,
                   std::string_view what) {
  if (offset >= strings.size) throw file.damaged(strings.offset, what);
  const auto table = file.range(strings.offset, strings.size, what);
  const auto begin = table.begin() + static_cast<std::ptrdiff_t>(offset);
  const auto end = std::find(begin, table.end(), 0);
  if (end == table.end()) throw file.damaged(strings.offset + offset, what);
  return std::string(begin, end);
}

}  // namespace

bool ElfImage::isElf(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin());
}

ElfImage::ElfImage(std::string_view name, std::span<const std::uint8_t> bytes)
    : name_(name), bytes_(bytes) {
  const ByteFields file(name, "ELF", bytes);
  file.need(0, 16, "the identification");
  const std::uint8_t fileClass = bytes[4], data = bytes[5];
  if (data == 2) {
    throw FileError::readFailed(name, Messages::bigEndianElf());
  }
  if ((fileClass != 1 && fileClass != 2) || data != 1) throw file.damaged(4, "the class or data");
  const ElfClass& layout = fileClass == 1 ? kElf32 : kElf64;
  const unsigned w = layout.address;
  addressWidth_ = w;
  file.need(0, layout.headerSize, "the file header");
  if (file.read(16, 2, "e_type") == kRelocatable)
    throw FileError::readFailed(name, Messages::relocatableElf());
  // e_phoff and e_shoff follow e_type, e_machine, e_version and e_entry.
  const std::uint64_t segmentsAt = file.read(24 + w, w, "e_phoff");
  const std::uint64_t sectionsAt = file.read(24 + 2 * w, w, "e_shoff");
  const std::uint64_t sizes = 24 + 3 * w + 4 + 2;  // after e_flags and e_ehsize
  const std::uint64_t segmentEntry = file.read(sizes, 2, "e_phentsize");
  const std::uint64_t segmentCount = file.read(sizes + 2, 2, "e_phnum");
  const std::uint64_t sectionEntry = file.read(sizes + 4, 2, "e_shentsize");
  std::uint64_t sectionCount = file.read(sizes + 6, 2, "e_shnum");
  std::uint64_t namesIndex = file.read(sizes + 8, 2, "e_shstrndx");

  if (segmentCount > 0) {
    if (segmentEntry < layout.segmentEntry) throw file.damaged(sizes, "e_phentsize");
    file.need(segmentsAt, segmentCount * segmentEntry, "the program headers");
  }
  for (std::uint64_t i = 0; i < segmentCount; ++i) {
    const std::uint64_t at = segmentsAt + i * segmentEntry;
    Segment segment;
    segment.type = static_cast<std::uint32_t>(file.read(at, 4, "p_type"));
    // ELF64 puts p_flags second, ELF32 next to last.
    const std::uint64_t fields = at + (w == 8 ? 8 : 4);
    segment.offset = file.read(fields, w, "p_offset");
    segment.virtualAddress = file.read(fields + w, w, "p_vaddr");
    segment.physicalAddress = file.read(fields + 2 * w, w, "p_paddr");
    segment.fileSize = file.read(fields + 3 * w, w, "p_filesz");
    segment.memorySize = file.read(fields + 4 * w, w, "p_memsz");
    if (segment.type == kLoad) file.need(segment.offset, segment.fileSize, "a loadable segment");
    segments_.push_back(segment);
  }

  if (sectionsAt == 0) return;  // no section headers: nothing to name a table by
  if (sectionEntry < layout.sectionEntry) throw file.damaged(sizes + 4, "e_shentsize");
  file.need(sectionsAt, sectionEntry, "the section headers");
  // With 0xFF00 sections or more, section 0 holds the count and the names' index.
  if (sectionCount == 0) sectionCount = file.read(sectionsAt + 8 + 3 * w, w, "sh_size");
  if (namesIndex == kExtendedIndex) namesIndex = file.read(sectionsAt + 8 + 4 * w, 4, "sh_link");
  if (sectionCount > file.size() / sectionEntry) throw file.damaged(sizes + 6, "e_shnum");
  file.need(sectionsAt, sectionCount * sectionEntry, "the section headers");
  std::vector<std::uint64_t> nameOffsets, links;
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    const std::uint64_t at = sectionsAt + i * sectionEntry;
    Section section;
    nameOffsets.push_back(file.read(at, 4, "sh_name"));
    section.type = static_cast<std::uint32_t>(file.read(at + 4, 4, "sh_type"));
    section.flags = file.read(at + 8, w, "sh_flags");
    section.address = file.read(at + 8 + w, w, "sh_addr");
    section.offset = file.read(at + 8 + 2 * w, w, "sh_offset");
    section.size = file.read(at + 8 + 3 * w, w, "sh_size");
    section.link = file.read(at + 8 + 4 * w, 4, "sh_link");
    links.push_back(section.link);
    if (i > 0 && section.holdsBytes()) file.need(section.offset, section.size, "a section");
    sections_.push_back(std::move(section));
  }
  if (namesIndex != 0) {
    if (namesIndex >= sections_.size()) throw file.damaged(sizes + 8, "e_shstrndx");
    const Section names = sections_[namesIndex];
    for (std::size_t i = 1; i < sections_.size(); ++i)
      sections_[i].name = nameAt(file, names, nameOffsets[i], "a section name");
  }

  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (sections_[i].type != kSymbolTable) continue;
    if (links[i] == 0 || links[i] >= sections_.size())
      throw file.damaged(sections_[i].offset, "sh_link");
    readSymbols(file, i, links[i]);
  }
}

FileError ElfImage::damaged(std::uint64_t offset, std::string_view what) const {
  return ByteFields(name_, "ELF", bytes_).damaged(offset, what);
}

// The symbols of the table at section `table`, whose names are in section `link`. An index of
// SHN_XINDEX is looked up in the table's SHT_SYMTAB_SHNDX section; an index past the sections
// is damage, not a symbol without bytes.
void ElfImage::readSymbols(const ByteFields& file, std::size_t table, std::uint64_t link) {
  hasSymbolTable_ = true;
  const unsigned w = addressWidth_;
  const std::uint64_t entrySize = w == 4 ? kElf32.symbolEntry : kElf64.symbolEntry;
  const Section symbolTable = sections_[table];
  const Section strings = sections_[link];
  const Section* indexes = nullptr;
  for (const Section& section : sections_)
    if (section.type == kIndexTable && section.link == table) indexes = &section;
  const std::uint64_t count = symbolTable.size / entrySize;
  symbols_.reserve(symbols_.size() + count);
  for (std::uint64_t n = 1; n < count; ++n) {
    const std::uint64_t at = symbolTable.offset + n * entrySize;
    Symbol symbol;
    symbol.entry = at;
    const std::uint64_t nameOffset = file.read(at, 4, "st_name");
    const std::uint64_t info = file.read(w == 4 ? at + 12 : at + 4, 1, "st_info");
    symbol.type = static_cast<std::uint8_t>(info & 0xF);
    symbol.binding = static_cast<std::uint8_t>(info >> 4);
    const std::uint64_t indexAt = w == 4 ? at + 14 : at + 6;
    symbol.section = static_cast<std::uint32_t>(file.read(indexAt, 2, "st_shndx"));
    symbol.value = file.read(w == 4 ? at + 4 : at + 8, w, "st_value");
    symbol.size = file.read(w == 4 ? at + 8 : at + 16, w, "st_size");
    if (symbol.section == kExtendedIndex) {
      if (indexes == nullptr || (n + 1) * 4 > indexes->size)
        throw file.damaged(indexAt,
                           "st_shndx is SHN_XINDEX, but no SHT_SYMTAB_SHNDX entry gives it");
      symbol.section =
          static_cast<std::uint32_t>(file.read(indexes->offset + n * 4, 4, "an extended index"));
    } else if (symbol.section >= kFirstReserved) {
      symbol.section = 0;  // absolute or common: no section of ours
    }
    if (symbol.section >= sections_.size())
      throw file.damaged(
          indexAt, joinText({"st_shndx names section ", std::to_string(symbol.section), " of ",
                             std::to_string(sections_.size())}));
    if (nameOffset == 0) continue;
    symbol.name = nameAt(file, strings, nameOffset, "a symbol name");
    symbols_.push_back(std::move(symbol));
  }
}

const ElfImage::Section* ElfImage::sectionOf(const Symbol& symbol) const {
  if (symbol.section == 0 || symbol.section >= sections_.size()) return nullptr;
  return &sections_[symbol.section];
}

const ElfImage::Segment* ElfImage::loadingSegment(const Section& section) const {
  constexpr std::uint64_t kAlloc = 2;  // SHF_ALLOC
  if (!section.holdsBytes() || (section.flags & kAlloc) == 0) return nullptr;
  for (const Segment& segment : segments_) {
    if (segment.type == kLoad && section.offset >= segment.offset &&
        section.offset - segment.offset <= segment.fileSize &&
        section.size <= segment.fileSize - (section.offset - segment.offset) &&
        (section.size > 0 || section.offset - segment.offset < segment.fileSize))
      return &segment;
  }
  return nullptr;
}

}  // namespace brontel
