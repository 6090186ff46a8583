#include "image/AssetCheck.h"

#include <algorithm>
#include <map>

#include "ctext/CTextLayout.h"

namespace brontel {

ImageKind imageKindOf(std::span<const std::uint8_t> bytes) {
  if (ElfImage::isElf(bytes)) return ImageKind::Elf;
  if (!bytes.empty() && bytes[0] == ':') return ImageKind::IntelHex;
  if (bytes.size() >= 2 && bytes[0] == 'S' && bytes[1] >= '0' && bytes[1] <= '9')
    return ImageKind::SRecord;
  return ImageKind::Raw;
}

std::string_view nameOf(ImageKind kind) {
  constexpr std::string_view kNames[] = {"ELF", "Intel HEX", "S-record", "raw"};
  return kNames[static_cast<std::size_t>(kind)];
}

LinkedTable AssetCheck::locate(const ElfImage::Symbol& symbol) const {
  LinkedTable found{symbol.name, LinkedTable::Where::NoBytes, {}, symbol.value, symbol.size, {}};
  const ElfImage::Section* section = elf_.sectionOf(symbol);
  if (section == nullptr) return found;
  found.section = section->name;
  const ElfImage::Segment* segment = elf_.loadingSegment(*section);
  if (segment == nullptr || symbol.value < section->address ||
      symbol.value - section->address > section->size ||
      symbol.size > section->size - (symbol.value - section->address))
    return found;
  const std::uint64_t within = symbol.value - section->address;
  found.loadAddress = ElfImage::loadAddress(*section, *segment) + within;
  std::optional<std::span<const std::uint8_t>> bytes;
  if (flash_ != nullptr) {
    bytes = flash_->read(found.loadAddress, symbol.size);
  } else {
    bytes = elf_.bytes().subspan(section->offset + within, symbol.size);
  }
  found.where = bytes ? LinkedTable::Where::InImage : LinkedTable::Where::NotInImage;
  if (bytes) found.bytes = *bytes;
  return found;
}

LinkedTable AssetCheck::find(std::string_view table) const {
  // A defined object first; a symbol of another type or without a section only where none is.
  const ElfImage::Symbol* best = nullptr;
  for (const ElfImage::Symbol& symbol : elf_.symbols()) {
    if (symbol.name != table || symbol.section == 0) continue;
    if (best == nullptr || (symbol.type == ElfImage::kObject && best->type != ElfImage::kObject))
      best = &symbol;
  }
  if (best == nullptr) return {std::string(table), LinkedTable::Where::NotLinked, {}, 0, 0, {}};
  return locate(*best);
}

std::vector<LinkedTable> AssetCheck::brontelTables() const {
  std::map<std::string_view, const ElfImage::Symbol*> objects;
  for (const ElfImage::Symbol& symbol : elf_.symbols()) {
    if (symbol.type == ElfImage::kObject && symbol.section != 0)
      objects.emplace(symbol.name, &symbol);
  }
  std::vector<LinkedTable> tables;
  for (const auto& [name, symbol] : objects) {
    if (!name.ends_with(CTextLayout::kTableSuffix) ||
        name.size() == CTextLayout::kTableSuffix.size())
      continue;
    if (objects.contains(name.substr(0, name.size() - CTextLayout::kTableSuffix.size())))
      tables.push_back(locate(*symbol));
  }
  std::stable_sort(tables.begin(), tables.end(), [](const LinkedTable& a, const LinkedTable& b) {
    return a.loadAddress < b.loadAddress;
  });
  return tables;
}

std::optional<std::uint64_t> AssetCheck::lowestLoadAddress(const ElfImage& elf) {
  std::optional<std::uint64_t> lowest;
  for (const ElfImage::Section& section : elf.sections()) {
    if (section.size == 0) continue;
    const ElfImage::Segment* segment = elf.loadingSegment(section);
    if (segment == nullptr) continue;
    const std::uint64_t address = ElfImage::loadAddress(section, *segment);
    if (!lowest || address < *lowest) lowest = address;
  }
  return lowest;
}

AssetComparison compareWithAsset(std::span<const std::uint8_t> table, ByteSource& asset) {
  AssetComparison result;
  std::vector<std::uint8_t> buffer(1 << 16);
  bool differs = false;
  for (std::size_t got = asset.read(buffer.data(), buffer.size()); got > 0;
       got = asset.read(buffer.data(), buffer.size())) {
    const std::uint64_t at = result.assetSize;
    result.assetSize += got;
    if (differs || at >= table.size()) continue;
    const std::size_t overlap =
        static_cast<std::size_t>(std::min<std::uint64_t>(got, table.size() - at));
    const auto mismatch =
        std::mismatch(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(overlap),
                      table.begin() + static_cast<std::ptrdiff_t>(at));
    if (mismatch.first != buffer.begin() + static_cast<std::ptrdiff_t>(overlap)) {
      differs = true;
      result.offset = at + static_cast<std::uint64_t>(mismatch.first - buffer.begin());
      result.assetByte = *mismatch.first;
      result.tableByte = *mismatch.second;
    }
  }
  // A size that differs says more than the bytes that then differ too.
  const bool withNul = table.size() == result.assetSize + 1 && table.back() == 0;
  if (table.size() != result.assetSize && !withNul) {
    result.verdict = AssetComparison::Verdict::SizeDiffers;
  } else if (differs) {
    result.verdict = AssetComparison::Verdict::BytesDiffer;
  } else {
    result.verdict =
        withNul ? AssetComparison::Verdict::SameWithNul : AssetComparison::Verdict::Same;
  }
  return result;
}

}  // namespace brontel
