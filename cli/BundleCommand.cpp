/*
 * Turns a folder of assets into C files plus one header in two stages. planBundle settles the
 * names, the folder's files, one entry per asset and the part it goes to, and throws before an
 * output is opened if a check fails. runBundle then converts the assets in plan order, each into
 * the writer of its part. convertAsset fills in an entry's byte count and CRC-32 during that pass,
 * so the index and the header, which need them, are written after the last asset. The finished
 * files are handed together to commitFiles, the last step.
 */
#include "BundleCommand.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CliMessages.h"
#include "CliOptions.h"
#include "CommandFailure.h"
#include "CommitFiles.h"
#include "ConversionPass.h"
#include "Depfile.h"
#include "Messages.h"
#include "OutputChecks.h"
#include "UsageError.h"
#include "ctext/BundleText.h"
#include "ctext/CArrayWriter.h"
#include "ctext/CTextWriter.h"
#include "ctext/Crc32Source.h"
#include "ctext/TableForm.h"
#include "os/AssetFolder.h"
#include "os/InputFile.h"
#include "os/ReplacingFile.h"
#include "rules/CSyntax.h"
#include "rules/PathRules.h"
#include "stream/FileFailure.h"
#include "stream/ProgressValue.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

namespace fs = std::filesystem;
namespace Use = CliMessages::Usage;

// One file of the bundle, and what converting it needs besides its entry.
struct BundleAsset {
  FolderFile file;
  // Its facts stay empty until convertAsset has read the file; the other members are set by
  // planBundle.
  BundleEntry entry;
  std::string assetPath;                     // what an incbin or embed table names
  std::optional<std::string> binarySymbols;  // the path objcopy's symbols are named after
  // An index into BundlePlan::cFiles, and into the writers that runBundle makes in the same order.
  std::size_t part = 0;                      // the C file it goes into
};

// What the run writes, and its name.
struct BundlePlan {
  std::string folder;
  std::string name;
  std::vector<std::string> cFiles;  // -o first, then FILE.2.c and on
  std::string header;
  std::vector<BundleAsset> assets;
  std::vector<std::string> folders;

  // Every file written but the depfile.
  std::vector<std::string> outputs() const {
    std::vector<std::string> written = cFiles;
    written.push_back(header);
    return written;
  }
};

// A -o inside DIR would be bundled by the next run, or replace an asset now.
void checkOutside(const std::string& folder, const std::string& output) {
  std::error_code error;
  // weakly_canonical resolves links and dots yet accepts a path whose last components do not
  // exist, as an output's may not before the first run.
  const fs::path root = fs::weakly_canonical(PathRules::toFilesystem(folder), error);
  const fs::path place = fs::weakly_canonical(PathRules::toFilesystem(output), error);
  const auto [rootEnd, placeAt] =
      std::mismatch(root.begin(), root.end(), place.begin(), place.end());
  if (!error && rootEnd == root.end())
    throw UsageError(CliMessages::usage(Use::OutputInBundle, output, folder));
}

void checkOutputs(const CliCommand& command, const BundlePlan& plan) {
  for (const std::string& output : plan.outputs()) ReplacingFile::checkName(output);
  OutputChecks::checkHeaderName(plan.header, "choose another -o");
  for (const std::string& cFile : plan.cFiles) {
    if (OutputChecks::isNoRegularFile(cFile) || PathRules::native().namesDevice(cFile)) {
      throw UsageError(CliMessages::usage(
          cFile == plan.cFiles.front() ? Use::HeaderNeedsRegularFile : Use::PartNeedsRegularFile,
          cFile));
    }
  }
  if (plan.header == plan.cFiles.front())
    throw UsageError(CliMessages::usage(Use::BundleHeaderOverCFile, plan.header));
  // This bare name, without its folder, is what runBundle passes to the index and part texts, so
  // it must be usable inside the generated C. A backslash is refused on top of what fitsHeaderName
  // checks, since a native file name can contain one on some systems.
  const std::string_view headerName = PathRules::native().fileName(plan.header);
  if (!CSyntax::fitsHeaderName(headerName) || headerName.find('\\') != std::string_view::npos)
    throw UsageError(CliMessages::usage(Use::BundleHeaderName, headerName));
  for (const std::string& output : plan.outputs()) checkOutside(plan.folder, output);
  if (command.depfile) checkOutside(plan.folder, *command.depfile);
}

// The path a file's incbin or embed line names: under --asset-path-base, or absolute.
std::string assetPathOf(const CliCommand& command, const FolderFile& file) {
  // Other forms hold the bytes themselves, so no path is worked out and the file need not resolve
  // here.
  if (!readsAssetFile(command.style.form)) return {};
  std::string path;
  if (command.assetPathBase) {
    path = *command.assetPathBase;
    // Base "res" and base "res/" both give "res/img/a.png" for the file img/a.png.
    if (!path.ends_with('/')) path += '/';
    path += file.path;
  } else {
    std::error_code error;
    // canonical needs the file to exist, so one that vanished since the folder was walked ends the
    // run here as a failure to open it.
    path = PathRules::fromFilesystem(fs::canonical(PathRules::toFilesystem(file.file), error));
    if (error) throw FileFailure(FileOperation::Open, file.file, error);
  }
  if (command.style.form == TableForm::Embed && !CSyntax::fitsEmbedName(path))
    throw UsageError(CliMessages::usage(Use::EmbedCannotName, path));
  return path;
}

// DIR as typed, without a trailing "/": objcopy's symbols follow it.
std::string typedFolder(std::string folder) {
  while (folder.size() > 1 && (folder.ends_with('/') || folder.ends_with('\\'))) folder.pop_back();
  return folder;
}

// The names each asset declares, and the index's own: no two may meet.
void checkNames(const BundlePlan& plan, bool binarySymbols) {
  // The index's own names go in first with a null asset, which the clash message below turns into
  // an empty file name.
  const BundleNames own(plan.name);
  std::map<std::string, const BundleAsset*> declared;
  for (const std::string* name : {&own.index, &own.count, &own.find})
    declared.emplace(*name, nullptr);
  for (const BundleAsset& asset : plan.assets) {
    GeneratedNames names(asset.entry.arrayName);
    std::vector<std::string> symbols{names.descriptor, names.table, names.size, names.crc,
                                     names.span};
    if (binarySymbols) {
      // Relies on planBundle having set the path for each asset under the same flag as
      // binarySymbols here.
      const BinarySymbols binary(*asset.binarySymbols);
      symbols.insert(symbols.end(), {binary.start, binary.end, binary.size});
    }
    if (!CSyntax::isArrayName(asset.entry.arrayName, true))
      throw CommandFailure(CliMessages::bundleNameUnusable(asset.file.file, asset.entry.arrayName));
    for (const std::string& symbol : symbols) {
      // emplace leaves an existing entry alone and returns it, so on a clash `earlier` still
      // points to the asset that declared the symbol first, and the message can name both files.
      const auto [earlier, fresh] = declared.emplace(symbol, &asset);
      if (fresh) continue;
      throw CommandFailure(CliMessages::bundleClash(
          earlier->second ? earlier->second->file.file : std::string(), asset.file.file, symbol));
    }
  }
}

// Every file read and every folder walked, for the depfile.
std::vector<std::string> readPaths(const BundlePlan& plan) {
  std::vector<std::string> read;
  read.reserve(plan.assets.size() + plan.folders.size());
  for (const BundleAsset& asset : plan.assets) read.push_back(asset.file.file);
  read.insert(read.end(), plan.folders.begin(), plan.folders.end());
  return read;
}

// Which C file each asset goes into, by the sizes its files have now: a file that changes
// before it is read only makes the parts less even.
void placeInParts(BundlePlan& plan) {
  std::vector<std::uint64_t> sizes;
  sizes.reserve(plan.assets.size());
  for (const BundleAsset& asset : plan.assets) {
    std::error_code error;
    const auto size = fs::file_size(PathRules::toFilesystem(asset.file.file), error);
    // A size that cannot be had counts as 0 rather than ending the run; convertAsset opens the
    // file later and meets any real trouble then.
    sizes.push_back(error ? 0 : size);
  }
  const std::vector<std::size_t> parts = BundleText::partsOf(sizes, plan.cFiles.size());
  for (std::size_t i = 0; i < plan.assets.size(); ++i) plan.assets[i].part = parts[i];
}

BundlePlan planBundle(const CliCommand& command) {
  BundlePlan plan;
  plan.folder = command.inputs.front();
  plan.cFiles.push_back(*command.output);
  // With parts at 3 this adds files 2 and 3 after -o; with 1 the loop adds nothing.
  for (std::size_t part = 2; part <= command.parts; ++part)
    plan.cFiles.push_back(BundleText::partFile(*command.output, part));
  plan.header = headerBeside(*command.output);
  plan.name = command.arrayName.value_or(CliOptions::arrayNameOf(*command.output, true));
  // Needs just the names, so a bad -o is refused before the folder is walked.
  checkOutputs(command, plan);
  const AssetFolder folder(plan.folder);
  if (folder.files().empty()) throw CommandFailure(CliMessages::bundleEmpty(plan.folder));
  plan.folders = folder.folders();
  const BundleNames names(plan.name);
  const PathRules shown("");  // the whole relative path, as the window shows a name
  for (const FolderFile& file : folder.files()) {
    BundleAsset asset{file, {}, assetPathOf(command, file), {}};
    asset.entry = {file.path,
                   names.assetName(file.path),
                   shown.sourceExtension(file.path),
                   shown.displayName(file.path),
                   {}};
    if (command.binarySymbols) asset.binarySymbols = typedFolder(plan.folder) + "/" + file.path;
    plan.assets.push_back(std::move(asset));
  }
  // The array names must be complete for all assets before they can be compared, and the depfile
  // check below needs the assets and folders in place too.
  checkNames(plan, command.binarySymbols);
  placeInParts(plan);
  if (command.depfile) Depfile::check(*command.depfile, plan.outputs(), readPaths(plan));
  return plan;
}

// A listing that nobody reads.
class NoPreview : public LineSink {
 public:
  void append(std::string_view) override {}
};

// Converts one asset into the C text, as to-c does, and takes its count and CRC-32.
void convertAsset(const CliCommand& command, BundleAsset& asset, CTextWriter& text) {
  InputFile input(asset.file.file, InputFile::Accept::Anything);
  // Takes the CRC-32 of the bytes as the conversion reads them, so the file is read once and the
  // sum belongs to the very bytes that were converted.
  Crc32Source source(input);
  NoPreview preview;
  ProgressValue progress;
  // A copy, because the path and symbols set below differ from asset to asset while the command is
  // shared.
  CArrayStyle style = command.style;
  style.assetPath = asset.assetPath;
  // Set whatever the command's style holds: with several parts, a table can lie in another C file
  // than the index.
  style.externTable = true;
  style.binarySymbols = asset.binarySymbols;
  CArrayWriter writer(style);
  // The pass runs within this one statement, so the byte count and CRC-32 read below are final.
  // The empty PathRules matches the one planBundle takes display names from.
  ConversionPass(asset.file.path, source, SourceReader::kUntilEnd, writer, asset.entry.arrayName,
                 {preview, text, progress}, PathRules(""));
  // Emptiness is judged by the bytes converted, not by an earlier file size. The throw comes
  // before commitFiles is reached.
  if (writer.byteCount() == 0 && command.style.form == TableForm::List)
    throw CommandFailure(CliMessages::bundleEmptyList(asset.file.file));
  asset.entry.facts = {writer.byteCount(), source.crc32()};
}

}  // namespace

void runBundle(const CliCommand& command, std::ostream&) {
  BundlePlan plan = planBundle(command);
  // Held by pointer so that each file keeps its address as the vector grows; the writers and the
  // commit list refer to them.
  std::vector<std::unique_ptr<ReplacingFile>> cFiles;
  for (const std::string& cFile : plan.cFiles)
    cFiles.push_back(std::make_unique<ReplacingFile>(cFile, command.flush()));
  ReplacingFile header(plan.header, command.flush());
  const std::string_view headerName = PathRules::native().fileName(plan.header);
  {
    // The writers live in this block alone, so they are flushed and gone before the files beneath
    // them are finished.
    std::vector<std::unique_ptr<CTextWriter>> texts;
    for (const auto& cFile : cFiles) texts.push_back(std::make_unique<CTextWriter>(*cFile));
    for (BundleAsset& asset : plan.assets) convertAsset(command, asset, *texts[asset.part]);
    // Copied after the loop above, since an entry taken earlier would lack its count and CRC-32.
    std::vector<BundleEntry> entries;
    entries.reserve(plan.assets.size());
    for (const BundleAsset& asset : plan.assets) entries.push_back(asset.entry);
    BundleText::writeIndex(plan.name, headerName, entries, *texts.front());
    // The first file ends with the index instead. Parts are numbered from 1 in the text, so
    // texts[1] of three is part 2 of 3.
    for (std::size_t part = 1; part < texts.size(); ++part)
      BundleText::writePartEnd(headerName, part + 1, texts.size(), *texts[part]);
    for (const auto& text : texts) text->flush();
    CTextWriter lines(header);
    BundleText::writeHeader(plan.name, entries, lines, command.style);
    lines.flush();
  }
  std::vector<std::pair<ReplacingFile*, std::string>> files;
  for (std::size_t part = 0; part < cFiles.size(); ++part)
    files.emplace_back(cFiles[part].get(), plan.cFiles[part]);
  files.emplace_back(&header, plan.header);
  // Declared outside the if because `files` keeps a raw pointer to it until commitFiles returns.
  std::unique_ptr<ReplacingFile> depfile;
  if (command.depfile) {
    depfile = Depfile::write(*command.depfile, plan.outputs(), readPaths(plan), command.flush());
    files.emplace_back(depfile.get(), *command.depfile);
  }
  // The C files and the header are all finished before the commit starts, so a failure here leaves
  // commitFiles uncalled.
  for (const auto& cFile : cFiles) cFile->finish();
  header.finish();
  commitFiles(files);
}

}  // namespace brontel
