#include "CheckCommand.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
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
#include "image/FirmwareImage.h"
#include "image/LinkedElf.h"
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

// What check compares a table with: an asset file to check, and the array name of its table;
// and where a record image compared the asset as it was read, the asset mapped and its place
// among the image's expected ranges.
struct AssetJob {
  std::string asset;
  std::string arrayName;
  std::unique_ptr<MappedFile> mapped;
  std::optional<std::size_t> expected;
};

// How the table compares with the asset, where it is in the image.
std::optional<AssetComparison> comparisonOf(const LinkedTable& table, const AssetJob& job,
                                            InputFile& file, const MemoryImage* flash,
                                            const BytesRead& read) {
  if (table.where != LinkedTable::Where::InImage) return std::nullopt;
  if (table.compared) {
    // Compared as the image was read: the verdict needs only the table's last byte where it is
    // the one beyond the asset's, the string form's NUL.
    const auto compared = job.expected ? flash->compared(*job.expected) : std::nullopt;
    if (!compared || !job.mapped) throw std::logic_error("a table compared without its asset");
    const std::uint64_t assetSize = job.mapped->bytes().size();
    std::optional<std::uint8_t> last;
    if (table.size == assetSize + 1) {
      if (const auto held = flash->read(table.loadAddress + assetSize, 1)) last = held->front();
    }
    return compareWithAsset(table.size, assetSize, *compared, last, table.counted);
  }
  if (file.regular() && file.size() > 0) {
    // A regular file is compared in place, and its pages let go as the image's are.
    const MappedFile mapped(file);
    return compareWithAsset(table.bytes, mapped.bytes(), table.counted,
                            [&](std::span<const std::uint8_t> part) {
                              if (read) read(part);
                              mapped.release(part);
                            });
  }
  return compareWithAsset(table.bytes, file, table.counted, read);
}

// One asset's line; whether it holds. A missing asset is a file error, whatever the image holds.
bool checkAsset(const AssetCheck& check, const AssetJob& job, const FirmwareImage& image,
                const std::string& imagePath, const BytesRead& read, std::ostream& out) {
  InputFile file(job.asset, InputFile::Accept::Anything);
  const LinkedTable table = check.find(GeneratedNames(job.arrayName).table);
  const std::optional<AssetComparison> comparison =
      comparisonOf(table, job, file, image.flash(), read);
  printLine(out, CliMessages::checkLine(job.asset, imagePath, image.elfPath(), table,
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

// The assets that the operands name: the bundle's, or files whose tables are named after their
// stems, or by --name for one.
std::vector<AssetJob> assetJobs(const CliCommand& command, std::span<const std::string> operands) {
  std::vector<AssetJob> jobs;
  if (command.bundle) {
    const AssetFolder folder(*command.bundle);
    const BundleNames names(command.arrayName.value_or(folderBundleName(*command.bundle)));
    for (const FolderFile& file : chosenFiles(folder, *command.bundle, operands))
      jobs.push_back({file.file, names.assetName(file.path), {}, {}});
    return jobs;
  }
  for (const std::string& asset : operands)
    jobs.push_back(
        {asset, command.arrayName.value_or(CliOptions::arrayNameOf(asset, false)), {}, {}});
  return jobs;
}

// The ELF's tables with their places and CRC-32s, and each section's total.
bool listTables(const AssetCheck& check, const BytesRead& read, std::ostream& out) {
  const std::vector<LinkedTable> tables = check.brontelTables();
  out << CliMessages::tableListing(tables, crcsOf(tables, read));
  out.flush();
  return true;
}

// Maps the asset of `job`, where it is a regular file that is not empty, and expects its bytes
// where `table` lies; false where it does not. One that cannot be opened now is left for its
// line to say so.
bool expectAsset(AssetJob& job, const LinkedTable& table, std::vector<ExpectedBytes>& expected) {
  try {
    InputFile file(job.asset, InputFile::Accept::Anything);
    if (!file.regular() || file.size() == 0) return false;
    job.mapped = std::make_unique<MappedFile>(std::move(file));
  } catch (const FileError&) {
    return false;
  }
  const MappedFile& mapped = *job.mapped;
  const auto bytes = mapped.bytes().first(
      static_cast<std::size_t>(std::min<std::uint64_t>(table.size, mapped.bytes().size())));
  job.expected = expected.size();
  expected.push_back({table.loadAddress, bytes,
                      [&mapped](std::span<const std::uint8_t> part) { mapped.release(part); }});
  return true;
}

// The load ranges of the tables that a check reads: those of `jobs`, or every table of
// Brontel's shape for the listing, as the ELF alone places them. A table that shares no address
// with another is compared with its asset as a record image is read, so that none is held.
FirmwareImage::Kept tableRanges(const ElfImage& elf, std::vector<AssetJob>* jobs) {
  const AssetCheck placing(elf, nullptr);
  FirmwareImage::Kept kept;
  if (jobs == nullptr) {
    for (const LinkedTable& table : placing.brontelTables())
      if (table.where == LinkedTable::Where::InImage)
        kept.ranges.push_back({table.loadAddress, table.size});
    return kept;
  }
  std::vector<LinkedTable> tables;
  std::vector<std::size_t> order;
  for (const AssetJob& job : *jobs) {
    tables.push_back(placing.find(GeneratedNames(job.arrayName).table));
    if (tables.back().where == LinkedTable::Where::InImage) order.push_back(tables.size() - 1);
  }
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return tables[a].loadAddress < tables[b].loadAddress;
  });
  std::vector<AddressRange> ranges;
  for (const std::size_t at : order) ranges.push_back({tables[at].loadAddress, tables[at].size});
  const std::vector<bool> sharing = sharingAddresses(ranges);
  for (std::size_t at = 0; at < order.size(); ++at) {
    const LinkedTable& table = tables[order[at]];
    AssetJob& job = (*jobs)[order[at]];
    if (table.size == 0 || sharing[at] || !expectAsset(job, table, kept.expected)) {
      kept.ranges.push_back({table.loadAddress, table.size});
    } else if (const std::uint64_t assetSize = job.mapped->bytes().size();
               table.size == assetSize + 1) {
      // Beyond the asset's bytes only the string form's NUL tells the verdict.
      kept.ranges.push_back({table.loadAddress + assetSize, 1});
    }
  }
  return kept;
}

bool checkImage(const CliCommand& command, std::ostream& out) {
  const std::span<const std::string> operands(command.inputs.begin() + 1, command.inputs.end());
  const bool listing = operands.empty() && !command.bundle;
  // The assets are found once the ELF is read, and before a record image is: they choose the
  // ranges that it holds.
  std::optional<std::vector<AssetJob>> jobs;
  auto plan = [&] {
    if (!jobs) jobs = listing ? std::vector<AssetJob>() : assetJobs(command, operands);
  };
  const FirmwareImage image({command.inputs.front(), command.elf, command.base},
                            [&](const ElfImage& elf) {
                              plan();
                              return tableRanges(elf, listing ? nullptr : &*jobs);
                            });
  plan();
  const BytesRead read = image.released();
  const AssetCheck check(image.elf(), image.flash());
  if (listing) return listTables(check, read, out);
  bool allHold = true;
  for (const AssetJob& job : *jobs)
    allHold = checkAsset(check, job, image, command.inputs.front(), read, out) && allHold;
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
  const LinkedElf linked(elfPath);
  const AssetCheck check(linked.elf(), nullptr);
  const std::vector<AssetJob> jobs = assetJobs(command, command.inputs);
  if (jobs.empty() && !command.bundle)
    return listTables(
        check, [&](std::span<const std::uint8_t> part) { linked.release(part); }, out);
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
