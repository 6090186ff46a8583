/*
 * Parses a little-endian ELF file held in memory into segments, sections and named symbols, then
 * answers which section holds a symbol and which segment loads a section. The constructor drives
 * it in a fixed order: the header sets addressWidth_, on which the field offsets depend, and the
 * sections must be complete before symbols, whose links and indexes point into them. Reads go
 * through a ByteFields that throws on a field past the end, so a damaged file ends construction
 * with a FileError.
 */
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
  // The segment and section sizes are minimums, since the file's own entry sizes set the stride
  // there; symbolEntry is itself the stride through a symbol table.
  std::uint64_t headerSize, segmentEntry, sectionEntry, symbolEntry;
};
constexpr ElfClass kElf32 = {4, 52, 32, 40, 16};
constexpr ElfClass kElf64 = {8, 64, 56, 64, 24};

// The NUL-terminated name at `offset` of a string table.
std::string nameAt(const ByteFields& file, const ElfImage::Section& strings, std::uint64_t offset,
                   std::string_view what) {
  // Checked before the iterator is advanced, because an offset past the table would form an
  // invalid iterator. In a 10-byte table offset 9 is still accepted, and gives an empty name if
  // that byte is NUL.
  if (offset >= strings.size) throw file.damaged(strings.offset, what);
  const auto table = file.range(strings.offset, strings.size, what);
  const auto begin = table.begin() + static_cast<std::ptrdiff_t>(offset);
  // The search stops at the table's end, so a name without its NUL is damage rather than a read
  // into whatever follows the table.
  const auto end = std::find(begin, table.end(), 0);
  if (end == table.end()) throw file.damaged(strings.offset + offset, what);
  return std::string(begin, end);
}

}  // namespace

bool ElfImage::isElf(std::span<const std::uint8_t> bytes) {
  // The length test comes first because std::equal reads four bytes from the start of the span
  // unchecked.
  return bytes.size() >= 4 && std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin());
}

// What the file header says of the rest, with the SysV extensions for many sections applied.
struct ElfImage::Header {
  std::uint64_t segmentsAt = 0, segmentEntry = 0, segmentCount = 0;
  std::uint64_t sectionsAt = 0, sectionEntry = 0, sectionCount = 0, namesIndex = 0;
  std::uint64_t sizesAt = 0;  // where e_phentsize lies, for messages of the fields after it
};

ElfImage::ElfImage(std::string_view name, std::span<const std::uint8_t> bytes)
    : name_(name), bytes_(bytes) {
  const ByteFields file(name, "ELF", bytes);
  const Header header = readHeader(file);
  readSegments(file, header);
  if (header.sectionsAt == 0) return;  // no section headers: nothing to name a table by
  readSections(file, header);
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (sections_[i].type != kSymbolTable) continue;
    // readSymbols indexes sections_ with this link unchecked, so the bound has to hold here; link
    // 0 would name the null section, which is no string table.
    if (sections_[i].link == 0 || sections_[i].link >= sections_.size())
      throw file.damaged(sections_[i].offset, "sh_link");
    readSymbols(file, i, sections_[i].link);
  }
}

ElfImage::Header ElfImage::readHeader(const ByteFields& file) {
  // The class and data bytes below are indexed directly in the span, which is valid only once
  // these 16 bytes are known to exist.
  file.need(0, 16, "the identification");
  const std::uint8_t fileClass = bytes_[4], data = bytes_[5];
  if (data == 2) throw FileError::readFailed(name_, Messages::bigEndianElf());
  if ((fileClass != 1 && fileClass != 2) || data != 1) throw file.damaged(4, "the class or data");
  const ElfClass& layout = fileClass == 1 ? kElf32 : kElf64;
  const unsigned w = layout.address;
  addressWidth_ = w;
  file.need(0, layout.headerSize, "the file header");
  if (file.read(16, 2, "e_type") == kRelocatable)
    throw FileError::readFailed(name_, Messages::relocatableElf());
  Header header;
  // e_phoff and e_shoff follow e_type, e_machine, e_version and e_entry.
  header.segmentsAt = file.read(24 + w, w, "e_phoff");
  header.sectionsAt = file.read(24 + 2 * w, w, "e_shoff");
  // For ELF32 this is 24 + 12 + 6 = 42, for ELF64 24 + 24 + 6 = 54. The five 2-byte fields from
  // here end at 52 and 64, exactly the header sizes.
  const std::uint64_t sizes = 24 + 3 * w + 4 + 2;  // after e_flags and e_ehsize
  header.sizesAt = sizes;
  header.segmentEntry = file.read(sizes, 2, "e_phentsize");
  header.segmentCount = file.read(sizes + 2, 2, "e_phnum");
  header.sectionEntry = file.read(sizes + 4, 2, "e_shentsize");
  header.sectionCount = file.read(sizes + 6, 2, "e_shnum");
  header.namesIndex = file.read(sizes + 8, 2, "e_shstrndx");
  if (header.segmentCount > 0 && header.segmentEntry < layout.segmentEntry)
    throw file.damaged(sizes, "e_phentsize");
  if (header.sectionsAt == 0) return header;
  // Larger entries are accepted and stepped over by their stated size. The check also keeps the
  // divisor of the section count test below from being zero.
  if (header.sectionEntry < layout.sectionEntry) throw file.damaged(sizes + 4, "e_shentsize");
  file.need(header.sectionsAt, header.sectionEntry, "the section headers");
  // With 0xFF00 sections or more, section 0 holds the count and the names' index.
  if (header.sectionCount == 0)
    header.sectionCount = file.read(header.sectionsAt + 8 + 3 * w, w, "sh_size");
  if (header.namesIndex == kExtendedIndex)
    header.namesIndex = file.read(header.sectionsAt + 8 + 4 * w, 4, "sh_link");
  // The count may be a full 64-bit value from section 0, so it is compared by division; afterwards
  // count times entry size cannot overflow in readSections.
  if (header.sectionCount > file.size() / header.sectionEntry)
    throw file.damaged(sizes + 6, "e_shnum");
  return header;
}

void ElfImage::readSegments(const ByteFields& file, const Header& header) {
  const unsigned w = addressWidth_;
  // Both factors come from 16-bit fields, so the product cannot overflow 64 bits. Without segments
  // the table's offset is left unchecked.
  if (header.segmentCount > 0)
    file.need(header.segmentsAt, header.segmentCount * header.segmentEntry, "the program headers");
  for (std::uint64_t i = 0; i < header.segmentCount; ++i) {
    const std::uint64_t at = header.segmentsAt + i * header.segmentEntry;
    Segment segment;
    segment.type = static_cast<std::uint32_t>(file.read(at, 4, "p_type"));
    // ELF64 puts p_flags second, ELF32 next to last.
    const std::uint64_t fields = at + (w == 8 ? 8 : 4);
    // From here five address-wide fields follow each other in both classes: at 4, 8, 12, 16 and 20
    // of an ELF32 entry, at 8, 16, 24, 32 and 40 of an ELF64 one.
    segment.offset = file.read(fields, w, "p_offset");
    segment.virtualAddress = file.read(fields + w, w, "p_vaddr");
    segment.physicalAddress = file.read(fields + 2 * w, w, "p_paddr");
    segment.fileSize = file.read(fields + 3 * w, w, "p_filesz");
    segment.memorySize = file.read(fields + 4 * w, w, "p_memsz");
    // Only loadable segments have their range checked; the others are kept as the file states
    // them, so their offset and size may lie outside it.
    if (segment.type == kLoad) file.need(segment.offset, segment.fileSize, "a loadable segment");
    segments_.push_back(segment);
  }
}

void ElfImage::readSections(const ByteFields& file, const Header& header) {
  const unsigned w = addressWidth_;
  file.need(header.sectionsAt, header.sectionCount * header.sectionEntry, "the section headers");
  // Name offsets are held back until all sections are read, because the string table that resolves
  // them is itself a section and may come last.
  std::vector<std::uint64_t> nameOffsets;
  for (std::uint64_t i = 0; i < header.sectionCount; ++i) {
    const std::uint64_t at = header.sectionsAt + i * header.sectionEntry;
    Section section;
    nameOffsets.push_back(file.read(at, 4, "sh_name"));
    section.type = static_cast<std::uint32_t>(file.read(at + 4, 4, "sh_type"));
    section.flags = file.read(at + 8, w, "sh_flags");
    section.address = file.read(at + 8 + w, w, "sh_addr");
    section.offset = file.read(at + 8 + 2 * w, w, "sh_offset");
    section.size = file.read(at + 8 + 3 * w, w, "sh_size");
    section.link = file.read(at + 8 + 4 * w, 4, "sh_link");
    // Section 0 is exempt because its size may be the section count instead of a length. A section
    // without file bytes is exempt too, as its size describes memory only.
    if (i > 0 && section.holdsBytes()) file.need(section.offset, section.size, "a section");
    sections_.push_back(std::move(section));
  }
  // Without a name table the sections stay usable, each with an empty name.
  if (header.namesIndex == 0) return;
  if (header.namesIndex >= sections_.size()) throw file.damaged(header.sizesAt + 8, "e_shstrndx");
  const Section names = sections_[header.namesIndex];
  for (std::size_t i = 1; i < sections_.size(); ++i)
    sections_[i].name = nameAt(file, names, nameOffsets[i], "a section name");
}

// Returns the error for the caller to throw, using a temporary ByteFields over the same bytes so
// that the wording matches.
FileError ElfImage::damaged(std::uint64_t offset, std::string_view what) const {
  return ByteFields(name_, "ELF", bytes_).damaged(offset, what);
}

// The symbols of the table at section `table`, whose names are in section `link`.
void ElfImage::readSymbols(const ByteFields& file, std::size_t table, std::uint64_t link) {
  // Set before any entry is read, so a table that yields no named symbol still counts as present.
  hasSymbolTable_ = true;
  const std::uint64_t entrySize = addressWidth_ == 4 ? kElf32.symbolEntry : kElf64.symbolEntry;
  const Section symbolTable = sections_[table];
  const Section* indexes = nullptr;
  // An index table belongs to the symbol table its link names; if several name the same one, the
  // last is used.
  for (const Section& section : sections_)
    if (section.type == kIndexTable && section.link == table) indexes = &section;
  // Rounds down, so trailing bytes too few for an entry are ignored: 100 bytes of 24-byte entries
  // give 4.
  const std::uint64_t count = symbolTable.size / entrySize;
  symbols_.reserve(symbols_.size() + count);
  // Entry 0 is the reserved null symbol. Symbols without a name are dropped below, but only after
  // readSymbol has checked them, so damage in one still throws.
  for (std::uint64_t n = 1; n < count; ++n) {
    Symbol symbol = readSymbol(file, symbolTable.offset + n * entrySize, n, indexes);
    const std::uint64_t nameOffset = file.read(symbol.entry, 4, "st_name");
    if (nameOffset == 0) continue;
    symbol.name = nameAt(file, sections_[link], nameOffset, "a symbol name");
    symbols_.push_back(std::move(symbol));
  }
}

// Symbol `n` of a table, its entry at `at`. An index of SHN_XINDEX is looked up in the table's
// SHT_SYMTAB_SHNDX section `indexes`; an index past the sections is damage, not a symbol
// without bytes.
ElfImage::Symbol ElfImage::readSymbol(const ByteFields& file, std::uint64_t at, std::uint64_t n,
                                      const Section* indexes) const {
  const bool narrow = addressWidth_ == 4;
  Symbol symbol;
  symbol.entry = at;
  // The classes order their fields differently: ELF32 has value and size before this byte, ELF64
  // after it. The low four bits are the type and the high four the binding, so 0x11 is a global
  // object.
  const std::uint64_t info = file.read(narrow ? at + 12 : at + 4, 1, "st_info");
  symbol.type = static_cast<std::uint8_t>(info & 0xF);
  symbol.binding = static_cast<std::uint8_t>(info >> 4);
  const std::uint64_t indexAt = narrow ? at + 14 : at + 6;
  symbol.section = static_cast<std::uint32_t>(file.read(indexAt, 2, "st_shndx"));
  symbol.value = file.read(narrow ? at + 4 : at + 8, addressWidth_, "st_value");
  symbol.size = file.read(narrow ? at + 8 : at + 16, addressWidth_, "st_size");
  // Tested before the reserved range, which includes 0xFFFF. An index from the extended table
  // skips the reserved test, since there 0xFF00 and above are real section numbers.
  if (symbol.section == kExtendedIndex) {
    // The index table runs parallel to the symbol table with 4 bytes per symbol, so symbol 3 needs
    // at least 16 bytes.
    if (indexes == nullptr || (n + 1) * 4 > indexes->size)
      throw file.damaged(indexAt, "st_shndx is SHN_XINDEX, but no SHT_SYMTAB_SHNDX entry gives it");
    symbol.section =
        static_cast<std::uint32_t>(file.read(indexes->offset + n * 4, 4, "an extended index"));
  } else if (symbol.section >= kFirstReserved) {
    symbol.section = 0;  // absolute or common: no section of ours
  }
  if (symbol.section >= sections_.size())
    throw file.damaged(indexAt, joinText({"st_shndx names section ", std::to_string(symbol.section),
                                          " of ", std::to_string(sections_.size())}));
  return symbol;
}

const ElfImage::Section* ElfImage::sectionOf(const Symbol& symbol) const {
  // The bound is tested again because a caller may pass a Symbol not read from this image. The
  // result points into sections_ and must not outlive it.
  if (symbol.section == 0 || symbol.section >= sections_.size()) return nullptr;
  return &sections_[symbol.section];
}

const ElfImage::Segment* ElfImage::loadingSegment(const Section& section) const {
  constexpr std::uint64_t kAlloc = 2;  // SHF_ALLOC
  if (!section.holdsBytes() || (section.flags & kAlloc) == 0) return nullptr;
  for (const Segment& segment : segments_) {
    // Containment is judged by file offsets, and the first match wins. Each test keeps the next
    // subtraction from wrapping, so their order matters. With a segment at 0x1000 of 0x200 bytes,
    // a section at 0x1180 fits with size 0x80 but not 0x81. An empty section at 0x1200, just past
    // the segment's bytes, is not counted as inside.
    if (segment.type == kLoad && section.offset >= segment.offset &&
        section.offset - segment.offset <= segment.fileSize &&
        section.size <= segment.fileSize - (section.offset - segment.offset) &&
        (section.size > 0 || section.offset - segment.offset < segment.fileSize))
      return &segment;
  }
  return nullptr;
}

}  // namespace brontel
