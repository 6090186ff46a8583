/*
 * Writes the parts of a bundle that span its assets: the index and look-up at the end of the C
 * file, and the shared header. Both derive their names from BundleNames, so the C file and the
 * header agree without passing names around. Fixed text comes from templates; callbacks fill the
 * repeated blocks, one round per entry in the order given.
 */
#include "ctext/BundleText.h"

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

// folder() keeps its last "/", which turns into the "_" between folder and stem. The extension is
// dropped, so a.wav and a.png in the bundle ui both give ui_a.
std::string BundleNames::assetName(std::string_view path) const {
  const PathRules rules = PathRules::posix();
  return CSyntax::identifierFromStem(joinText({prefix, rules.folder(path), rules.stem(path)}));
}

void BundleText::writeIndex(std::string_view bundleName, std::string_view headerName,
                            std::span<const BundleEntry> entries, LineSink& text) {
  const BundleNames names(bundleName);
  // Nothing here sorts: the generated binary search relies on the entries arriving in strcmp order
  // of their paths.
  auto entryLines = [&] {
    for (const BundleEntry& entry : entries) {
      const GeneratedNames asset(entry.arrayName);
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
  std::vector<std::string> arrayNames;
  arrayNames.reserve(entries.size());
  auto assets = [&] {
    for (const BundleEntry& entry : entries) {
      renderTemplate(kBundleAssetTemplate, {}, header,
                     {{"declarations", [&] {
                         writeAssetDeclarations(entry.extension, entry.displayName, entry.arrayName,
                                                entry.facts, header, style);
                       }}});
      // The spans callback reads this list, so the template has to render the assets before the
      // spans; the other way round the list would still be empty.
      arrayNames.push_back(entry.arrayName);
    }
  };
  auto externC = [&] {
    // Named strings, because writeExternC takes views of them. Slot 0 of kBundleDeclarations is
    // the index, slot 1 the look-up.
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
