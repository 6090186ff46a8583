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
#include "stream/BytesRead.h"

namespace brontel {

// Which kind of file a firmware image is, by its content: ELF by its magic, Intel HEX by a
// first ':', S-record by a first "S0" to "S9", each also after a UTF-8 byte-order mark, and
// anything else raw bytes.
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
  std::uint64_t loadAddress = 0;  // where the image holds it (LMA)
  std::uint64_t size = 0;
  std::span<const std::uint8_t> bytes;  // InImage: the table's bytes in the image, where held
  // InImage, but its bytes were compared with the asset's as the image was read, not held.
  bool compared = false;
  // The asset's bytes that the image itself counts for this table, where it does: its
  // descriptor's count, or its entry's in a bundle's index. The string form's NUL is allowed
  // only after exactly that many bytes.
  std::optional<std::uint64_t> counted;
  // Other symbols of the same name, local to their files, which are not this table.
  std::size_t namesakes = 0;
  std::uint64_t runAddress = 0;  // where the firmware reads it (VMA): the symbol's value
};

// The tables of an ELF file and where their bytes are: in the ELF file itself, or, with `flash`,
// at their load addresses in a flash image made from it.
class AssetCheck {
 public:
  AssetCheck(const ElfImage& elf, const MemoryImage* flash) : elf_(elf), flash_(flash) {}

  // The table of that name that its descriptor points at; else the global one.
  LinkedTable find(std::string_view table) const;
  // Every table of Brontel's shape, an object NAME_Table beside an object NAME, by address.
  std::vector<LinkedTable> brontelTables() const;
  // The lowest load address of the sections that hold file bytes, where a raw image made by
  // objcopy -O binary starts.
  static std::optional<std::uint64_t> lowestLoadAddress(const ElfImage& elf);

 private:
  LinkedTable locate(const ElfImage::Symbol& symbol) const;
  // The bytes of an object symbol as the ELF file holds them, where it does.
  std::optional<std::span<const std::uint8_t>> initialBytes(const ElfImage::Symbol& symbol) const;
  std::uint64_t word(std::span<const std::uint8_t> bytes, std::size_t at, unsigned width) const;
  // What the descriptor NAME of a table NAME_Table says: the table's address and its count.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> descriptorOf(std::string_view table) const;
  // The counts that the bundles' indexes give, by the address of each table.
  std::optional<std::uint64_t> indexedCount(std::uint64_t address) const;

  const ElfImage& elf_;
  const MemoryImage* flash_;
};

// How a table's bytes compare with the asset file now on disk.
struct AssetComparison {
  enum class Verdict {
    Same,
    SameWithNul,  // the string form's NUL after the bytes
    SizeDiffers,
    NulUnconfirmed,  // one NUL more, but nothing in the image counts the asset's bytes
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
// Reads the asset to its end; its size need not be known before. `counted`: the asset's bytes
// that the image counts for the table, after which alone a NUL may follow.
AssetComparison compareWithAsset(std::span<const std::uint8_t> table, ByteSource& asset,
                                 std::optional<std::uint64_t> counted = std::nullopt,
                                 const BytesRead& read = {});
// The same of an asset held in memory, such as a mapped file, compared in place; `read` is told
// of its blocks too, as they are compared.
AssetComparison compareWithAsset(std::span<const std::uint8_t> table,
                                 std::span<const std::uint8_t> asset,
                                 std::optional<std::uint64_t> counted = std::nullopt,
                                 const BytesRead& read = {});
// The same of a table whose first bytes, as many as the asset has or the table if fewer, an image
// compared with the asset's as it was read. `last`: the table's last byte, where it has more
// bytes than the asset.
AssetComparison compareWithAsset(std::uint64_t tableSize, std::uint64_t assetSize,
                                 const BytesCompared& compared, std::optional<std::uint8_t> last,
                                 std::optional<std::uint64_t> counted);

}  // namespace brontel
