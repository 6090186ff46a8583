#include "CheckCommand.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "CliMessages.h"
#include "CliOptions.h"
#include "CommandFailure.h"
#include "FileError.h"
#include "Messages.h"
#include "UsageError.h"
#include "ctext/BundleText.h"
#include "ctext/CTextLayout.h"
#include "ctext/Crc32.h"
#include "image/AssetCheck.h"
#include "image/ElfImage.h"
#include "image/HexImages.h"
#include "os/AssetFolder.h"
#include "os/InputFile.h"
#include "os/MappedFile.h"
#include "remote/GdbClient.h"
#include "remote/GdbCrc.h"
#include "remote/RemoteFailure.h"
#include "remote/TcpGdbLink.h"
#include "rules/CSyntax.h"
#include "rules/PathRules.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

namespace Use = CliMessages::Usage;
namespace fs = std::filesystem;

constexpr std::uint8_t kNul[] = {0};

// "an Intel HEX", "a raw": the kind with its article.
std::string kindWithArticle(ImageKind kind) {
  return std::string(kind == ImageKind::IntelHex ? "an " : "a ").append(nameOf(kind));
}

void printLine(std::ostream& out, const std::string& line) { out << line << '\n'; }

// The CRC-32 of each table's asset bytes, as many as the image counts (the string form's NUL
// follows them), where the image holds them.
std::vector<std::optional<std::uint32_t>> crcsOf(const std::vector<LinkedTable>& tables,
                                                 const BytesRead& read) {
  std::vector<std::optional<std::uint32_t>> crcs;
  for (const LinkedTable& table : tables) {
    if (table.where != LinkedTable::Where::InImage) {
      crcs.emplace_back();
      continue;
    }
    Crc32 crc;
    const std::uint64_t count =
        std::min<std::uint64_t>(table.counted.value_or(table.size), table.bytes.size());
    // A block at a time, each let go once read, so that a large image takes no more memory.
    constexpr std::size_t kBlock = 1 << 20;
    const auto counted = table.bytes.first(static_cast<std::size_t>(count));
    for (std::size_t at = 0; at < counted.size(); at += kBlock) {
      const auto part = counted.subspan(at, std::min(kBlock, counted.size() - at));
      crc.add(part);
      read(part);
    }
    crcs.emplace_back(crc.value());
  }
  return crcs;
}

// One asset's line; whether it holds. A missing asset is a file error, whatever the image holds.
bool checkAsset(const AssetCheck& check, const std::string& asset, const std::string& arrayName,
                const std::string& imagePath, const std::string& elfPath, const BytesRead& read,
                std::ostream& out) {
  InputFile file(asset, InputFile::Accept::Anything);
  const LinkedTable table = check.find(GeneratedNames(arrayName).table);
  std::optional<AssetComparison> comparison;
  if (table.where == LinkedTable::Where::InImage)
    comparison = compareWithAsset(table.bytes, file, table.counted, read);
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

// An asset file to check, and the array name of its table.
struct AssetJob {
  std::string asset;
  std::string arrayName;
};

// The assets that the operands name: the bundle's, or files whose tables are named after their
// stems, or by --name for one.
std::vector<AssetJob> assetJobs(const CliCommand& command, std::span<const std::string> operands) {
  std::vector<AssetJob> jobs;
  if (command.bundle) {
    const AssetFolder folder(*command.bundle);
    const BundleNames names(command.arrayName.value_or(folderBundleName(*command.bundle)));
    for (const FolderFile& file : chosenFiles(folder, *command.bundle, operands))
      jobs.push_back({file.file, names.assetName(file.path)});
    return jobs;
  }
  for (const std::string& asset : operands)
    jobs.push_back({asset, command.arrayName.value_or(CliOptions::arrayNameOf(asset, false))});
  return jobs;
}

// The ELF's tables with their places and CRC-32s, and each section's total.
bool listTables(const AssetCheck& check, const BytesRead& read, std::ostream& out) {
  const std::vector<LinkedTable> tables = check.brontelTables();
  out << CliMessages::tableListing(tables, crcsOf(tables, read));
  out.flush();
  return true;
}

// A linked ELF file, which check reads its tables' places from.
struct LinkedElf {
  std::optional<MappedFile> file;
  std::optional<ElfImage> elf;
};

void readElf(LinkedElf& linked, const std::string& path, std::span<const std::uint8_t> bytes) {
  linked.elf.emplace(path, bytes);
  if (!linked.elf->hasSymbolTable())
    throw FileError::readFailed(path, CliMessages::noSymbolTable());
}

// The file --elf names, which must be one by its magic.
void readElfFile(LinkedElf& linked, const std::string& path) {
  linked.file.emplace(path);
  if (!ElfImage::isElf(linked.file->bytes()))
    throw FileError::readFailed(path, CliMessages::notElf());
  readElf(linked, path, linked.file->bytes());
}

// The load ranges of the tables that a check reads: those of `jobs`, or every table of
// Brontel's shape for the listing, as the ELF alone places them.
std::vector<AddressRange> tableRanges(const ElfImage& elf, const std::vector<AssetJob>* jobs) {
  const AssetCheck placing(elf, nullptr);
  std::vector<LinkedTable> tables;
  if (jobs == nullptr) {
    tables = placing.brontelTables();
  } else {
    for (const AssetJob& job : *jobs)
      tables.push_back(placing.find(GeneratedNames(job.arrayName).table));
  }
  std::vector<AddressRange> ranges;
  for (const LinkedTable& table : tables)
    if (table.where == LinkedTable::Where::InImage)
      ranges.push_back({table.loadAddress, table.size});
  return ranges;
}

// The flash image's bytes by address, for an image that is no ELF: of a record text only those
// of `kept`, and of a raw image the file itself.
MemoryImage flashOf(ImageKind kind, const MappedFile& image, const std::string& imagePath,
                    const CliCommand& command, const ElfImage& elf, std::vector<AddressRange> kept,
                    const BytesRead& read) {
  if (kind == ImageKind::IntelHex)
    return readIntelHex(imagePath, image.bytes(), MemoryImage(std::move(kept)), read);
  if (kind == ImageKind::SRecord)
    return readSRecords(imagePath, image.bytes(), MemoryImage(std::move(kept)), read);
  const auto base = command.base ? command.base : AssetCheck::lowestLoadAddress(elf);
  if (!base) throw FileError::readFailed(*command.elf, CliMessages::noLoadableSection());
  MemoryImage flash;
  // An image that would run past the last address holds nothing that can be compared.
  if (!flash.view(*base, image.bytes()))
    throw UsageError(CliMessages::usage(Use::ImagePastLastAddress, imagePath));
  return flash;
}

bool checkImage(const CliCommand& command, std::ostream& out) {
  const std::string& imagePath = command.inputs.front();
  const MappedFile image(imagePath);
  // --base says the image is raw before its content is looked at: a QSPI image may begin with
  // any bytes, ":", "S0" or an ELF magic among them.
  const ImageKind kind = command.base ? ImageKind::Raw : imageKindOf(image.bytes());
  if (kind == ImageKind::Elf && command.elf)
    throw UsageError(CliMessages::usage(Use::ElfImageTakesNoElf, imagePath, "--elf"));
  if (kind != ImageKind::Elf && !command.elf)
    throw UsageError(CliMessages::usage(Use::ImageNeedsElf, imagePath, kindWithArticle(kind)));

  LinkedElf linked;
  const std::string& elfPath = command.elf.value_or(imagePath);
  if (command.elf) {
    readElfFile(linked, elfPath);
  } else {
    readElf(linked, elfPath, image.bytes());
  }
  const ElfImage& elf = *linked.elf;
  // What has been read of a mapped file goes back to the system as the check moves on.
  const BytesRead read = [&](std::span<const std::uint8_t> part) {
    image.release(part);
    if (linked.file) linked.file->release(part);
  };
  const std::span<const std::string> operands(command.inputs.begin() + 1, command.inputs.end());
  const bool listing = operands.empty() && !command.bundle;
  const std::vector<AssetJob> jobs =
      listing ? std::vector<AssetJob>() : assetJobs(command, operands);
  std::optional<MemoryImage> flash;
  if (kind != ImageKind::Elf)
    flash = flashOf(kind, image, imagePath, command, elf,
                    tableRanges(elf, listing ? nullptr : &jobs), read);
  const AssetCheck check(elf, flash ? &*flash : nullptr);
  if (listing) return listTables(check, read, out);
  bool allHold = true;
  for (const AssetJob& job : jobs)
    allHold = checkAsset(check, job.asset, job.arrayName, imagePath, elfPath, read, out) && allHold;
  out.flush();
  return allHold;
}

// Where the table holds the asset's bytes as the server's qCRC tells, the verdict without
// reading them; none where the sizes differ, the server computes no CRC, or the CRCs differ.
std::optional<AssetComparison> sameByCrc(GdbClient& client, const LinkedTable& table,
                                         ByteSource& asset) {
  if (!client.mayComputeCrc()) return std::nullopt;
  GdbCrc crc;
  std::uint64_t size = 0;
  std::vector<std::uint8_t> buffer(1 << 16);
  for (std::size_t got = asset.read(buffer.data(), buffer.size()); got > 0;
       got = asset.read(buffer.data(), buffer.size())) {
    crc.add(std::span<const std::uint8_t>(buffer.data(), got));
    size += got;
  }
  const bool withNul = table.counted == size && table.size == size + 1;
  if (table.size != size && !withNul) return std::nullopt;
  if (withNul) crc.add(kNul);
  const auto remote = client.crc(table.runAddress, table.size);
  if (!remote || *remote != crc.value()) return std::nullopt;
  AssetComparison same;
  same.verdict = withNul ? AssetComparison::Verdict::SameWithNul : AssetComparison::Verdict::Same;
  same.assetSize = size;
  return same;
}

// One asset's table read from the target at its run address; whether it holds. A read that the
// server refuses is this table's line; a connection that fails stops the whole check.
bool checkOnDevice(const AssetCheck& check, GdbClient& client, const AssetJob& job,
                   const std::string& elfPath, std::ostream& out) {
  InputFile first(job.asset, InputFile::Accept::Anything);
  LinkedTable table = check.find(GeneratedNames(job.arrayName).table);
  if (table.where == LinkedTable::Where::NotLinked) {
    printLine(out, CliMessages::checkLine(job.asset, "", elfPath, table, nullptr));
    return false;
  }
  table.loadAddress = table.runAddress;
  table.where = LinkedTable::Where::InImage;
  std::optional<AssetComparison> comparison = sameByCrc(client, table, first);
  if (!comparison) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(table.size));
    try {
      client.read(table.runAddress, bytes);
    } catch (const RemoteFailure& failure) {
      if (failure.kind() != RemoteFailure::Kind::Refused) throw;
      printLine(
          out,
          joinText({Messages::shown(job.asset), ": ", CliMessages::tableLine(table), ": ",
                    CliMessages::deviceRefused(table.runAddress, table.runAddress + table.size -
                                                                     (table.size > 0 ? 1 : 0))}));
      return false;
    }
    InputFile again(job.asset, InputFile::Accept::Anything);
    comparison = compareWithAsset(bytes, again, table.counted);
  }
  printLine(out, CliMessages::checkLine(job.asset, "", elfPath, table, &*comparison));
  return comparison->holds();
}

// "host:3333", "[::1]:3333": the server as messages name it.
std::string serverName(const CliCommand& command) {
  const std::string& host = *command.gdbHost;
  return joinText({host.find(':') == std::string::npos ? host : joinText({"[", host, "]"}), ":",
                   std::to_string(command.gdbPort)});
}

bool checkDevice(const CliCommand& command, std::ostream& out) {
  const std::string& elfPath = *command.elf;
  LinkedElf linked;
  readElfFile(linked, elfPath);
  const AssetCheck check(*linked.elf, nullptr);
  const std::vector<AssetJob> jobs = assetJobs(command, command.inputs);
  if (jobs.empty() && !command.bundle)
    return listTables(
        check, [&](std::span<const std::uint8_t> part) { linked.file->release(part); }, out);
  try {
    TcpGdbLink link(*command.gdbHost, command.gdbPort,
                    std::chrono::milliseconds(command.timeoutMs));
    GdbClient client(link);
    client.start();
    bool allHold = true;
    for (const AssetJob& job : jobs)
      allHold = checkOnDevice(check, client, job, elfPath, out) && allHold;
    out.flush();
    // The connection closes here, which leaves a halted target halted: no detach, which QEMU
    // answers by resuming it.
    return allHold;
  } catch (const RemoteFailure& failure) {
    out.flush();
    throw CommandFailure(CliMessages::deviceFailure(failure.kind(), serverName(command),
                                                    command.timeoutMs, failure.what()));
  }
}

}  // namespace

bool runCheck(const CliCommand& command, std::ostream& out) {
  return command.gdbHost ? checkDevice(command, out) : checkImage(command, out);
}

}  // namespace brontel
