#include "CheckCommand.h"

#include <optional>
#include <utility>
#include <vector>

#include "CliMessages.h"
#include "CliOptions.h"
#include "FileError.h"
#include "UsageError.h"
#include "ctext/CTextLayout.h"
#include "image/AssetCheck.h"
#include "image/ElfImage.h"
#include "image/HexImages.h"
#include "os/InputFile.h"

namespace brontel {

namespace {

using Use = CliMessages::Usage;

// A whole file in memory: an image is read once and then looked up by address.
std::vector<std::uint8_t> readWhole(const std::string& path) {
  InputFile file(path, InputFile::Accept::Anything);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + (1 << 16));
    const std::size_t got = file.read(bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

// "an Intel HEX", "a raw": the kind with its article.
std::string kindWithArticle(ImageKind kind) {
  return std::string(kind == ImageKind::IntelHex ? "an " : "a ").append(nameOf(kind));
}

void printLine(std::ostream& out, const std::string& line) { out << line << '\n'; }

}  // namespace

bool runCheck(const CliCommand& command, std::ostream& out) {
  const std::string& imagePath = command.inputs.front();
  std::vector<std::uint8_t> image = readWhole(imagePath);
  const ImageKind kind = imageKindOf(image);
  if (kind == ImageKind::Elf && (command.elf || command.base))
    throw UsageError(
        CliMessages::usage(Use::ElfImageTakesNoElf, {imagePath, command.elf ? "--elf" : "--base"}));
  if (kind != ImageKind::Elf && !command.elf)
    throw UsageError(CliMessages::usage(Use::ImageNeedsElf, {imagePath, kindWithArticle(kind)}));
  if (kind != ImageKind::Raw && command.base)
    throw UsageError(
        CliMessages::usage(Use::BaseIsForRawImages, {imagePath, kindWithArticle(kind)}));

  std::vector<std::uint8_t> elfBytes;
  const std::string& elfPath = command.elf.value_or(imagePath);
  if (command.elf) {
    elfBytes = readWhole(elfPath);
    if (!ElfImage::isElf(elfBytes)) throw FileError::readFailed(elfPath, CliMessages::notElf());
  }
  const ElfImage elf(elfPath, command.elf ? std::span<const std::uint8_t>(elfBytes) : image);
  std::optional<MemoryImage> flash;
  if (kind == ImageKind::IntelHex) flash = readIntelHex(imagePath, image);
  if (kind == ImageKind::SRecord) flash = readSRecords(imagePath, image);
  if (kind == ImageKind::Raw) {
    const auto base = command.base ? command.base : AssetCheck::lowestLoadAddress(elf);
    if (!base) throw FileError::readFailed(elfPath, CliMessages::noLoadableSection());
    flash.emplace();
    // An image that would run past the last address holds nothing that can be compared.
    if (!flash->add(*base, std::move(image)))
      throw UsageError(CliMessages::usage(Use::ImagePastLastAddress, {imagePath}));
  }
  const AssetCheck check(elf, flash ? &*flash : nullptr);

  if (command.inputs.size() == 1) {
    out << CliMessages::tableListing(check.brontelTables());
    out.flush();
    return true;
  }
  bool allHold = true;
  for (std::size_t i = 1; i < command.inputs.size(); ++i) {
    const std::string& asset = command.inputs[i];
    const std::string name = command.arrayName.value_or(CliOptions::arrayNameOf(asset, false));
    const LinkedTable table = check.find(GeneratedNames(name).table);
    std::optional<AssetComparison> comparison;
    if (table.where == LinkedTable::Where::InImage) {
      InputFile file(asset, InputFile::Accept::Anything);
      comparison = compareWithAsset(table.bytes, file);
    }
    if (!comparison || !comparison->holds()) allHold = false;
    printLine(out, CliMessages::checkLine(asset, imagePath, elfPath, table,
                                          comparison ? &*comparison : nullptr));
  }
  out.flush();
  return allHold;
}

}  // namespace brontel
