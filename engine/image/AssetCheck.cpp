/*
 * Tells firmware image formats apart, finds the tables that a linked ELF file defines, and judges
 * their bytes against the asset. A lookup starts from the symbols of a name, lets the descriptor's
 * pointer settle between namesakes, then turns the chosen symbol's run address into a load address
 * and a span of bytes, taken from the flash image if there is one, else from the ELF file. The
 * spans found are views, so the image behind them must outlive the results. The comparisons,
 * whether streamed, in memory or already made while the image was read, end in one shared verdict
 * function.
 */
#include "image/AssetCheck.h"

#include <algorithm>
#include <set>
#include <utility>

#include "ctext/CTextLayout.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The descriptor's name of a table: NAME of NAME_Table.
std::string_view descriptorName(std::string_view table) {
  return table.substr(0, table.size() - CTextLayout::kTableSuffix.size());
}

// Of the defined symbols named `name`, the one `address` names where one does; else a global
// object, else an object, else the first.
const ElfImage::Symbol* chosen(const std::vector<const ElfImage::Symbol*>& candidates,
                               std::optional<std::uint64_t> address) {
  const ElfImage::Symbol* best = nullptr;
  // Ranks run from 3 for a non-local object down to 0 for a local symbol of another type; on equal
  // ranks the earlier candidate stays, as only a higher rank replaces it.
  auto rank = [](const ElfImage::Symbol& symbol) {
    return (symbol.type == ElfImage::kObject ? 2 : 0) +
           (symbol.binding != ElfImage::kLocal ? 1 : 0);
  };
  for (const ElfImage::Symbol* symbol : candidates) {
    if (address && symbol->value == *address) return symbol;
    if (best == nullptr || rank(*symbol) > rank(*best)) best = symbol;
  }
  return best;
}

}  // namespace

ImageKind imageKindOf(std::span<const std::uint8_t> bytes) {
  if (ElfImage::isElf(bytes)) return ImageKind::Elf;
  // The length is tested first because std::equal reads three bytes from bytes.begin() without
  // knowing where the span ends.
  if (bytes.size() >= 3 &&
      std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), bytes.begin()))
    bytes = bytes.subspan(3);
  if (!bytes.empty() && bytes[0] == ':') return ImageKind::IntelHex;
  if (bytes.size() >= 2 && bytes[0] == 'S' && bytes[1] >= '0' && bytes[1] <= '9')
    return ImageKind::SRecord;
  return ImageKind::Raw;
}

std::string_view nameOf(ImageKind kind) {
  // Indexed by the enumerator's value, so the order must stay that of ImageKind.
  constexpr std::string_view kNames[] = {"ELF", "Intel HEX", "S-record", "raw"};
  return kNames[static_cast<std::size_t>(kind)];
}

LinkedTable AssetCheck::locate(const ElfImage::Symbol& symbol) const {
  // Fields by name: the struct grows, and a list by position would shift quietly.
  LinkedTable found;
  found.table = symbol.name;
  // The answer for both early returns below: a symbol without a section, and a section that no
  // segment loads.
  found.where = LinkedTable::Where::NoBytes;
  found.loadAddress = symbol.value;
  found.size = symbol.size;
  found.runAddress = symbol.value;
  const ElfImage::Section* section = elf_.sectionOf(symbol);
  if (section == nullptr) return found;
  found.section = section->name;
  // A symbol that claims bytes outside its own section is damage, not a table without bytes.
  if (section->address != 0 || section->holdsBytes()) {
    // Written as subtractions so that no sum can overflow. With a section at 0x1000 of 0x100
    // bytes, a symbol at 0x10F0 of 0x20 bytes fails, as only 0x10 bytes are left; an empty symbol
    // at the very end passes.
    if (symbol.value < section->address || symbol.value - section->address > section->size ||
        symbol.size > section->size - (symbol.value - section->address))
      throw elf_.damaged(symbol.entry, joinText({"the symbol ", symbol.name,
                                                 " lies outside its section ", section->name}));
  }
  const ElfImage::Segment* segment = elf_.loadingSegment(*section);
  if (segment == nullptr) return found;
  // Cannot wrap: either the range check above has passed or the section's address is 0.
  const std::uint64_t within = symbol.value - section->address;
  // Run and load address differ for data copied to RAM at startup. A segment at file offset 0x2000
  // and physical address 0x08004000 puts a section at offset 0x3000 at 0x08005000, and a symbol
  // 0x20 into it at 0x08005020.
  found.loadAddress = ElfImage::loadAddress(*section, *segment) + within;
  std::optional<std::span<const std::uint8_t>> bytes;
  if (flash_ != nullptr) {
    bytes = flash_->read(found.loadAddress, symbol.size);
    // A table compared as the image was read is not held, but every byte of it was there.
    if (!bytes && flash_->added(found.loadAddress, symbol.size)) {
      found.where = LinkedTable::Where::InImage;
      found.compared = true;
      return found;
    }
  } else {
    // Without a flash image the file offset is used, not the load address, and the table counts as
    // in the image.
    bytes = elf_.bytes().subspan(section->offset + within, symbol.size);
  }
  found.where = bytes ? LinkedTable::Where::InImage : LinkedTable::Where::NotInImage;
  if (bytes) found.bytes = *bytes;
  return found;
}

std::optional<std::span<const std::uint8_t>> AssetCheck::initialBytes(
    const ElfImage::Symbol& symbol) const {
  // The same range test as in locate(), but a failure gives no bytes instead of an error:
  // descriptors and indexes only add evidence about a table, and the search goes on without them.
  const ElfImage::Section* section = elf_.sectionOf(symbol);
  if (section == nullptr || !section->holdsBytes() || symbol.value < section->address ||
      symbol.value - section->address > section->size ||
      symbol.size > section->size - (symbol.value - section->address))
    return std::nullopt;
  return elf_.bytes().subspan(section->offset + (symbol.value - section->address), symbol.size);
}

std::uint64_t AssetCheck::word(std::span<const std::uint8_t> bytes, std::size_t at,
                               unsigned width) const {
  std::uint64_t value = 0;
  // Goes from the highest byte down, so the bytes 34 12 00 00 give 0x1234. The caller makes sure
  // that at + width lies within the span.
  for (unsigned i = width; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> AssetCheck::descriptorOf(
    std::string_view table) const {
  // { const uint8_t *table; uint32_t size; }, padded to a pointer's alignment.
  const unsigned w = elf_.addressWidth();
  std::vector<const ElfImage::Symbol*> descriptors;
  for (const ElfImage::Symbol& symbol : elf_.symbols())
    if (symbol.name == descriptorName(table) && symbol.type == ElfImage::kObject &&
        symbol.size == 2u * w)
      descriptors.push_back(&symbol);
  // No address is known yet at this point, so rank alone decides between descriptors of the same
  // name.
  const ElfImage::Symbol* descriptor = chosen(descriptors, std::nullopt);
  if (descriptor == nullptr) return std::nullopt;
  const auto bytes = initialBytes(*descriptor);
  if (!bytes) return std::nullopt;
  // The count is 4 bytes wide for both address widths; on a 64-bit target the descriptor takes 16
  // bytes, and its last 4 are padding that is not read.
  return std::pair{word(*bytes, 0, w), word(*bytes, w, 4)};
}

std::optional<std::uint64_t> AssetCheck::indexedCount(std::uint64_t address) const {
  // BrontelAsset: { const char *path; const uint8_t *data; size_t size; uint32_t crc32; }.
  const unsigned w = elf_.addressWidth();
  // Four fields of 4 bytes make 16; on 64-bit, three of 8 and one of 4 make 28, padded to 32.
  const std::size_t entry = w == 4 ? 16 : 32;
  for (const ElfImage::Symbol& symbol : elf_.symbols()) {
    if (symbol.type != ElfImage::kObject || !symbol.name.ends_with("_Index") || symbol.size == 0 ||
        symbol.size % entry != 0)
      continue;
    const auto bytes = initialBytes(symbol);
    if (!bytes) continue;
    // The data pointer is the second field and the size the third: offsets 4 and 8 on 32-bit, 8
    // and 16 on 64-bit. The first entry with the address wins.
    for (std::size_t at = 0; at + entry <= bytes->size(); at += entry)
      if (word(*bytes, at + w, w) == address) return word(*bytes, at + 2 * w, w);
  }
  return std::nullopt;
}

LinkedTable AssetCheck::find(std::string_view table) const {
  std::vector<const ElfImage::Symbol*> candidates;
  for (const ElfImage::Symbol& symbol : elf_.symbols())
    if (symbol.name == table && symbol.section != 0) candidates.push_back(&symbol);
  // The default Where, NotLinked, is the result here; symbols without a section, such as undefined
  // references, were not taken as candidates.
  if (candidates.empty()) {
    LinkedTable absent;
    absent.table = std::string(table);
    return absent;
  }
  const auto descriptor = descriptorOf(table);
  const ElfImage::Symbol* symbol =
      chosen(candidates, descriptor ? std::optional(descriptor->first) : std::nullopt);
  LinkedTable found = locate(*symbol);
  // A descriptor's count holds only for the table it points at. If it points elsewhere, its count
  // would belong to other bytes, so the indexes are asked by address instead.
  if (descriptor && descriptor->first == symbol->value) {
    found.counted = descriptor->second;
  } else {
    found.counted = indexedCount(symbol->value);
  }
  found.namesakes = candidates.size() - 1;
  return found;
}

std::vector<LinkedTable> AssetCheck::brontelTables() const {
  // A set, so that several symbols of one name give one table; find() then picks among them. The
  // views point into the names that elf_ owns.
  std::set<std::string_view> objects;
  for (const ElfImage::Symbol& symbol : elf_.symbols()) {
    if (symbol.type == ElfImage::kObject && symbol.section != 0) objects.insert(symbol.name);
  }
  std::vector<LinkedTable> tables;
  for (const std::string_view name : objects) {
    if (!name.ends_with(CTextLayout::kTableSuffix) ||
        name.size() == CTextLayout::kTableSuffix.size())
      continue;
    if (objects.contains(descriptorName(name))) tables.push_back(find(name));
  }
  // The set yields names in alphabetical order, and the stable sort keeps that order among tables
  // with equal load addresses.
  std::stable_sort(tables.begin(), tables.end(), [](const LinkedTable& a, const LinkedTable& b) {
    return a.loadAddress < b.loadAddress;
  });
  return tables;
}

std::optional<std::uint64_t> AssetCheck::lowestLoadAddress(const ElfImage& elf) {
  std::optional<std::uint64_t> lowest;
  for (const ElfImage::Section& section : elf.sections()) {
    // An empty section puts no byte into a raw image, so its address must not lower the start.
    if (section.size == 0) continue;
    const ElfImage::Segment* segment = elf.loadingSegment(section);
    if (segment == nullptr) continue;
    const std::uint64_t address = ElfImage::loadAddress(section, *segment);
    if (!lowest || address < *lowest) lowest = address;
  }
  return lowest;
}

namespace {

// The verdict on a table of `tableSize` bytes beside the asset that `result` counts, whose
// common bytes `differ` or not. The string form's NUL only after as many bytes as the image
// counts; one NUL more without a count may be a stale table, which a verifier must not call
// intact.
AssetComparison verdictOf(AssetComparison result, std::uint64_t tableSize, bool lastIsNul,
                          bool differ, std::optional<std::uint64_t> counted) {
  // For an asset of 100 bytes and a table of 101 ending in NUL, a count of 100 accepts the NUL, no
  // count leaves it unconfirmed, and a count of 101 means the size differs. Size verdicts come
  // before byte differences.
  const bool oneNulMore = tableSize == result.assetSize + 1 && lastIsNul;
  const bool stringForm = oneNulMore && counted == result.assetSize;
  if (tableSize != result.assetSize && !stringForm) {
    result.verdict = oneNulMore && !counted ? AssetComparison::Verdict::NulUnconfirmed
                                            : AssetComparison::Verdict::SizeDiffers;
  } else if (differ) {
    result.verdict = AssetComparison::Verdict::BytesDiffer;
  } else {
    result.verdict =
        stringForm ? AssetComparison::Verdict::SameWithNul : AssetComparison::Verdict::Same;
  }
  return result;
}

// A table held beside an asset that comes a block at a time; only the first difference is
// searched for, byte by byte, in the block that holds it.
class AssetComparer {
 public:
  AssetComparer(std::span<const std::uint8_t> table, const BytesRead& read)
      : table_(table), read_(read) {}

  void add(std::span<const std::uint8_t> block) {
    const std::uint64_t at = result_.assetSize;
    // Counted before the early return: the verdict needs the asset's full size even after a
    // difference or past the table's end.
    result_.assetSize += block.size();
    if (differs_ || at >= table_.size()) return;
    // Only what both sides have is compared: with a table of 10 bytes and 8 already seen, a block
    // of 8 overlaps by 2.
    const std::size_t overlap =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), table_.size() - at));
    const auto part = table_.subspan(static_cast<std::size_t>(at), overlap);
    if (const auto first = firstDifference(block.first(overlap), part)) {
      differs_ = true;
      result_.offset = at + *first;
      result_.assetByte = block[*first];
      result_.tableByte = part[*first];
    }
    if (read_) read_(part);
  }

  AssetComparison finish(std::optional<std::uint64_t> counted) {
    return verdictOf(result_, table_.size(), !table_.empty() && table_.back() == 0, differs_,
                     counted);
  }

 private:
  std::span<const std::uint8_t> table_;
  // Held by reference, so the callback must outlive the comparer.
  const BytesRead& read_;
  AssetComparison result_;
  bool differs_ = false;
};

// Large blocks for a large table, without filling a megabyte for each small asset of a bundle.
std::size_t blockFor(std::span<const std::uint8_t> table) {
  // Between 64 KiB and 1 MiB: a table of 100 bytes gets 65536, one of 300000 gets 300001. The
  // result is never 0, which the loop over an asset in memory needs to advance.
  return static_cast<std::size_t>(
      std::clamp<std::uint64_t>(table.size() + 1, std::uint64_t{1} << 16, std::uint64_t{1} << 20));
}

}  // namespace

AssetComparison compareWithAsset(std::span<const std::uint8_t> table, ByteSource& asset,
                                 std::optional<std::uint64_t> counted, const BytesRead& read) {
  AssetComparer comparer(table, read);
  std::vector<std::uint8_t> buffer(blockFor(table));
  // A read of 0 bytes ends the asset. The loop does not stop at a difference, as the rest must
  // still be counted.
  for (std::size_t got = asset.read(buffer.data(), buffer.size()); got > 0;
       got = asset.read(buffer.data(), buffer.size()))
    comparer.add(std::span(buffer.data(), got));
  return comparer.finish(counted);
}

AssetComparison compareWithAsset(std::span<const std::uint8_t> table,
                                 std::span<const std::uint8_t> asset,
                                 std::optional<std::uint64_t> counted, const BytesRead& read) {
  AssetComparer comparer(table, read);
  const std::size_t block = blockFor(table);
  for (std::size_t at = 0; at < asset.size(); at += block) {
    const auto part = asset.subspan(at, std::min(block, asset.size() - at));
    comparer.add(part);
    // add() reports the table's part; this reports the asset's, and does so for blocks that are no
    // longer compared too.
    if (read) read(part);
  }
  return comparer.finish(counted);
}

AssetComparison compareWithAsset(std::uint64_t tableSize, std::uint64_t assetSize,
                                 const BytesCompared& compared, std::optional<std::uint8_t> last,
                                 std::optional<std::uint64_t> counted) {
  AssetComparison result;
  result.assetSize = assetSize;
  if (compared.differs) {
    result.offset = *compared.differs;
    result.tableByte = compared.held;
    result.assetByte = compared.expected;
  }
  // An absent last byte compares unequal to 0, so without one the string form is ruled out.
  return verdictOf(result, tableSize, last == 0, compared.differs.has_value(), counted);
}

}  // namespace brontel
