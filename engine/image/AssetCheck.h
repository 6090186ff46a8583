#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/ElfImage.h"
#include "image/MemoryImage.h"
#include "stream/ByteSource.h"

namespace brontel {

// Which kind of file a firmware image is, by its content: ELF by its magic, Intel HEX by a
// first ':', S-record by a first "S0" to "S9", and anything else raw bytes.
enum class ImageKind { Elf, IntelHex, SRecord, Raw };
ImageKind imageKindOf(std::span<const std::uint8_t> bytes);
std::string_view nameOf(ImageKind kind);

// A table as the linked image holds it.
struct LinkedTable {
  enum class Where {
    NotLinked,   // no such symbol: absent, or dropped by the linker
    NoBytes,     // a NOBITS or NOLOAD section, or one outside every loadable segment
    NotInImage,  // linked, but the image does not hold its address range
    InImage,
  };
  std::string table;
  Where where = Where::NotLinked;
  std::string section;
  std::uint64_t loadAddress = 0;
  std::uint64_t size = 0;
  std::span<const std::uint8_t> bytes;  // InImage: the table's bytes in the image
};

// The tables of an ELF file and where their bytes are: in the ELF file itself, or, with `flash`,
// at their load addresses in a flash image made from it.
class AssetCheck {
 public:
  AssetCheck(const ElfImage& elf, const MemoryImage* flash) : elf_(elf), flash_(flash) {}

  LinkedTable find(std::string_view table) const;
  // Every table of Brontel's shape, an object NAME_Table beside an object NAME, by address.
  std::vector<LinkedTable> brontelTables() const;
  // The lowest load address of the sections that hold file bytes, where a raw image made by
  // objcopy -O binary starts.
  static std::optional<std::uint64_t> lowestLoadAddress(const ElfImage& elf);

 private:
  LinkedTable locate(const ElfImage::Symbol& symbol) const;

  const ElfImage& elf_;
  const MemoryImage* flash_;
};

// How a table's bytes compare with the asset file now on disk.
struct AssetComparison {
  enum class Verdict {
    Same,
    SameWithNul,  // the string form's NUL after the bytes
    SizeDiffers,
    BytesDiffer,
  };
  Verdict verdict = Verdict::Same;
  std::uint64_t assetSize = 0;
  std::uint64_t offset = 0;  // BytesDiffer: the first offset that differs
  std::uint8_t tableByte = 0, assetByte = 0;
  // The table holds the asset intact.
  bool holds() const noexcept {
    return verdict == Verdict::Same || verdict == Verdict::SameWithNul;
  }
};
// Reads the asset to its end; its size need not be known before.
AssetComparison compareWithAsset(std::span<const std::uint8_t> table, ByteSource& asset);

}  // namespace brontel
