#include "CheckCommand.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "CliMessages.h"
#include "CliOptions.h"
#include "FileError.h"
#include "UsageError.h"
#include "ctext/BundleText.h"
#include "ctext/CTextLayout.h"
#include "ctext/Crc32.h"
#include "image/AssetCheck.h"
#include "image/ElfImage.h"
#include "image/HexImages.h"
#include "os/AssetFolder.h"
#include "os/InputFile.h"
#include "rules/CSyntax.h"
#include "rules/PathRules.h"

namespace brontel {

namespace {

using Use = CliMessages::Usage;
namespace fs = std::filesystem;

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

// The CRC-32 of each table's asset bytes, as many as the image counts (the string form's NUL
// follows them), where the image holds them.
std::vector<std::optional<std::uint32_t>> crcsOf(const std::vector<LinkedTable>& tables) {
  std::vector<std::optional<std::uint32_t>> crcs;
  for (const LinkedTable& table : tables) {
    if (table.where != LinkedTable::Where::InImage) {
      crcs.emplace_back();
      continue;
    }
    Crc32 crc;
    const std::uint64_t count =
        std::min<std::uint64_t>(table.counted.value_or(table.size), table.bytes.size());
    crc.add(table.bytes.first(static_cast<std::size_t>(count)));
    crcs.emplace_back(crc.value());
  }
  return crcs;
}

// One asset's line; whether it holds. A missing asset is a file error, whatever the image holds.
bool checkAsset(const AssetCheck& check, const std::string& asset, const std::string& arrayName,
                const std::string& imagePath, const std::string& elfPath, std::ostream& out) {
  InputFile file(asset, InputFile::Accept::Anything);
  const LinkedTable table = check.find(GeneratedNames(arrayName).table);
  std::optional<AssetComparison> comparison;
  if (table.where == LinkedTable::Where::InImage)
    comparison = compareWithAsset(table.bytes, file, table.counted);
  printLine(out, CliMessages::checkLine(asset, imagePath, elfPath, table,
                                        comparison ? &*comparison : nullptr));
  return comparison && comparison->holds();
}

// A bundle's name where none is given: its folder's name made an identifier, as
// brontel_add_asset_bundle names it.
std::string folderBundleName(const std::string& folder) {
  fs::path path = fs::absolute(PathRules::toFilesystem(folder)).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  return CSyntax::identifierFromStem(PathRules::fromFilesystem(path.filename()));
}

// The files of the bundle that the operands name, by their paths in it or under DIR; all
// without operands.
std::vector<FolderFile> chosenFiles(const AssetFolder& folder, const std::string& directory,
                                    std::span<const std::string> operands) {
  if (operands.empty()) return folder.files();
  std::vector<FolderFile> chosen;
  for (const std::string& operand : operands) {
    const auto file =
        std::find_if(folder.files().begin(), folder.files().end(),
                     [&](const FolderFile& f) { return f.path == operand || f.file == operand; });
    if (file == folder.files().end())
      throw FileError::cannotOpen(operand, CliMessages::notInBundle(directory));
    chosen.push_back(*file);
  }
  return chosen;
}

bool checkBundle(const CliCommand& command, const AssetCheck& check, const std::string& imagePath,
                 const std::string& elfPath, std::ostream& out) {
  const AssetFolder folder(*command.bundle);
  const BundleNames names(command.arrayName.value_or(folderBundleName(*command.bundle)));
  const std::span<const std::string> operands(command.inputs.begin() + 1, command.inputs.end());
  bool allHold = true;
  for (const FolderFile& file : chosenFiles(folder, *command.bundle, operands))
    allHold = checkAsset(check, file.file, names.assetName(file.path), imagePath, elfPath, out) &&
              allHold;
  out.flush();
  return allHold;
}

}  // namespace

bool runCheck(const CliCommand& command, std::ostream& out) {
  const std::string& imagePath = command.inputs.front();
  std::vector<std::uint8_t> image = readWhole(imagePath);
  // --base says the image is raw before its content is looked at: a QSPI image may begin with
  // any bytes, ":", "S0" or an ELF magic among them.
  const ImageKind kind = command.base ? ImageKind::Raw : imageKindOf(image);
  if (kind == ImageKind::Elf && command.elf)
    throw UsageError(CliMessages::usage(Use::ElfImageTakesNoElf, {imagePath, "--elf"}));
  if (kind != ImageKind::Elf && !command.elf)
    throw UsageError(CliMessages::usage(Use::ImageNeedsElf, {imagePath, kindWithArticle(kind)}));

  std::vector<std::uint8_t> elfBytes;
  const std::string& elfPath = command.elf.value_or(imagePath);
  if (command.elf) {
    elfBytes = readWhole(elfPath);
    if (!ElfImage::isElf(elfBytes)) throw FileError::readFailed(elfPath, CliMessages::notElf());
  }
  const ElfImage elf(elfPath, command.elf ? std::span<const std::uint8_t>(elfBytes) : image);
  if (!elf.hasSymbolTable()) throw FileError::readFailed(elfPath, CliMessages::noSymbolTable());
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

  if (command.bundle) return checkBundle(command, check, imagePath, elfPath, out);
  if (command.inputs.size() == 1) {
    const std::vector<LinkedTable> tables = check.brontelTables();
    out << CliMessages::tableListing(tables, crcsOf(tables));
    out.flush();
    return true;
  }
  bool allHold = true;
  for (std::size_t i = 1; i < command.inputs.size(); ++i) {
    const std::string& asset = command.inputs[i];
    const std::string name = command.arrayName.value_or(CliOptions::arrayNameOf(asset, false));
    allHold = checkAsset(check, asset, name, imagePath, elfPath, out) && allHold;
  }
  out.flush();
  return allHold;
}

}  // namespace brontel
