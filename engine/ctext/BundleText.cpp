/*
 * Builds the text that ties a bundle's assets together: their C names, their spread over C files,
 * the index with its look-up, and the shared header. The index and the header each make their
 * names from the same bundle name through BundleNames, so both spell them alike. Index entries
 * give size and CRC as macro names, whose values come from the header that the index text
 * includes. Entries are written in the order given; nothing here sorts them.
 */
#include "ctext/BundleText.h"

#include <filesystem>
#include <vector>

#include "ctext/CTextLayout.h"
#include "rules/CSyntax.h"
#include "rules/PathRules.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

using namespace CTextLayout;

}  // namespace

BundleNames::BundleNames(std::string_view bundleName)
    : index(joinText({bundleName, "_Index"})),
      count(joinText({bundleName, "_COUNT"})),
      find(joinText({bundleName, "_find"})),
      guard(joinText({"BRONTEL_", bundleName, "_BUNDLE_H"})),
      prefix(joinText({bundleName, "_"})) {}

std::string BundleNames::assetName(std::string_view path) const {
  const PathRules rules = PathRules::posix();
  // The folder keeps its last "/", which parts it from the stem until it becomes "_". Paths that
  // differ only in their extension give the same name.
  return CSyntax::identifierFromStem(joinText({prefix, rules.folder(path), rules.stem(path)}));
}

std::string BundleText::partFile(std::string_view cFile, std::size_t part) {
  const std::string suffix = joinText({".", std::to_string(part), ".c"});
  std::filesystem::path path = PathRules::toFilesystem(cFile);
  // Only the last extension goes: "ui.tab.c" becomes "ui.tab.2.c" for part 2, and "ui" becomes
  // "ui.2.c".
  return path.has_extension() ? PathRules::fromFilesystem(path.replace_extension(suffix))
                              : joinText({cFile, suffix});
}

std::vector<std::size_t> BundleText::partsOf(std::span<const std::uint64_t> sizes,
                                             std::size_t parts) {
  std::uint64_t total = 0;
  for (const std::uint64_t size : sizes) total += size;
  // Where part k begins, total * k / parts, without overflow: parts is small.
  const auto start = [&](std::uint64_t k) { return total / parts * k + total % parts * k / parts; };
  std::vector<std::size_t> of;
  of.reserve(sizes.size());
  std::size_t part = 0;
  std::uint64_t before = 0;
  // A large asset can pass several starts at once and leave parts empty: sizes 90 and 10 in 3
  // parts start at 0, 33 and 66, so the assets go into parts 0 and 2. If all sizes are 0, every
  // start is 0 too, and the check of the total keeps the assets in part 0.
  for (const std::uint64_t size : sizes) {
    while (total > 0 && part + 1 < parts && before >= start(part + 1)) ++part;
    of.push_back(part);
    before += size;
  }
  return of;
}

void BundleText::writePartEnd(std::string_view headerName, std::size_t part, std::size_t parts,
                              LineSink& text) {
  renderTemplate(
      kBundlePartTemplate,
      {{"part", std::to_string(part)}, {"parts", std::to_string(parts)}, {"header", headerName}},
      text);
}

// The entries must already be in strcmp order of their paths, or the binary search written here
// misses some.
void BundleText::writeIndex(std::string_view bundleName, std::string_view headerName,
                            std::span<const BundleEntry> entries, LineSink& text) {
  const BundleNames names(bundleName);
  auto entryLines = [&] {
    for (const BundleEntry& entry : entries) {
      const GeneratedNames asset(entry.arrayName);
      // The entry template puts no quotes around the path, so this value has to bring them. It is
      // a named string because the slot only views it.
      const std::string path = CSyntax::cString(entry.path);
      renderTemplate(
          kBundleEntryTemplate,
          {{"path", path}, {"table", asset.table}, {"size", asset.size}, {"crc", asset.crc}}, text);
    }
  };
  renderTemplate(kBundleIndexTemplate,
                 {{"header", headerName},
                  {"index", names.index},
                  {"count", names.count},
                  {"find", names.find}},
                 text, {{"entries", entryLines}});
}

void BundleText::writeHeader(std::string_view bundleName, std::span<const BundleEntry> entries,
                             LineSink& header, const CArrayStyle& style) {
  const BundleNames names(bundleName);
  // Filled while the assets' body runs and read by the spans' body, so "{assets}" must stand
  // before "{spans}" in the header template.
  std::vector<std::string> arrayNames;
  arrayNames.reserve(entries.size());
  auto assets = [&] {
    for (const BundleEntry& entry : entries) {
      renderTemplate(kBundleAssetTemplate, {}, header,
                     {{"declarations", [&] {
                         writeAssetDeclarations(entry.extension, entry.displayName, entry.arrayName,
                                                entry.facts, header, style);
                       }}});
      arrayNames.push_back(entry.arrayName);
    }
  };
  auto externC = [&] {
    const std::string index = fillSlots(kBundleDeclarations[0], {{"index", names.index}});
    const std::string find = fillSlots(kBundleDeclarations[1], {{"find", names.find}});
    writeExternC(header, {index, find});
  };
  const std::string count = std::to_string(entries.size());
  writeAuthorBlock(header);
  renderTemplate(kBundleHeaderTemplate,
                 {{"guard", names.guard}, {"count", names.count}, {"assetCount", count}}, header,
                 {{"assets", assets}, {"externC", externC}, {"spans", [&] {
                                                               writeSpans(arrayNames, header);
                                                             }}});
}

}  // namespace brontel
