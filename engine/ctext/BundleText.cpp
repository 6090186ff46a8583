#include "ctext/BundleText.h"

#include <vector>

#include "ctext/CTextLayout.h"
#include "rules/CSyntax.h"
#include "rules/PathRules.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

using CTextLayout::kSeparator;

// The type of an index entry, one for every bundle in a program.
constexpr std::string_view kAssetType[] = {
    "#ifndef BRONTEL_ASSET_TYPE",
    "#define BRONTEL_ASSET_TYPE",
    "typedef struct BrontelAsset {",
    "  const char *path;     // Pfad im Ordner, mit /",
    "  const uint8_t *data;  // Daten",
    "  size_t size;          // Anzahl der Bytes",
    "  uint32_t crc32;       // CRC-32 der Bytes (zlib)",
    "} BrontelAsset;",
    "#endif",
};

void appendIndexHeading(LineSink& text) {
  text.append(kSeparator);
  text.append("// Asset-Index");
  text.append(kSeparator);
}

}  // namespace

BundleNames::BundleNames(std::string_view bundleName)
    : index(joinText({bundleName, "_Index"})),
      count(joinText({bundleName, "_COUNT"})),
      find(joinText({bundleName, "_find"})),
      guard(joinText({"BRONTEL_", bundleName, "_BUNDLE_H"})),
      prefix(joinText({bundleName, "_"})) {}

std::string BundleNames::assetName(std::string_view path) const {
  const PathRules rules = PathRules::posix();
  return CSyntax::identifierFromStem(joinText({prefix, rules.folder(path), rules.stem(path)}));
}

void BundleText::writeIndex(std::string_view bundleName, std::string_view headerName,
                            std::span<const BundleEntry> entries, LineSink& text) {
  const BundleNames names(bundleName);
  text.append("");
  appendIndexHeading(text);
  text.append("#include <string.h>");
  text.append(joinText({"#include \"", headerName, "\""}));
  text.append("");
  text.append(joinText({"const BrontelAsset ", names.index, "[", names.count, "] = {"}));
  for (const BundleEntry& entry : entries) {
    const GeneratedNames asset(entry.arrayName);
    text.append(joinText({"  {", CSyntax::cString(entry.path), ", ", asset.table, ", ", asset.size,
                          ", ", asset.crc, "},"}));
  }
  text.append("};");
  text.append("");
  text.append(joinText({"const BrontelAsset *", names.find, "(const char *path) {"}));
  text.append("  size_t low = 0;");
  text.append(joinText({"  size_t high = ", names.count, ";"}));
  text.append("  while (low < high) {");
  text.append("    const size_t middle = low + (high - low) / 2;");
  text.append(joinText({"    const int order = strcmp(path, ", names.index, "[middle].path);"}));
  text.append(joinText({"    if (order == 0) return &", names.index, "[middle];"}));
  text.append("    if (order < 0) {");
  text.append("      high = middle;");
  text.append("    } else {");
  text.append("      low = middle + 1;");
  text.append("    }");
  text.append("  }");
  text.append("  return NULL;");
  text.append("}");
  text.append("");
}

void BundleText::writeHeader(std::string_view bundleName, std::span<const BundleEntry> entries,
                             LineSink& header, const CArrayStyle& style) {
  const BundleNames names(bundleName);
  writeAuthorBlock(header);
  header.append(joinText({"#ifndef ", names.guard}));
  header.append(joinText({"#define ", names.guard}));
  header.append("");
  header.append("#include <stddef.h>");
  header.append("#include <stdint.h>");
  header.append("");
  header.append("");
  std::vector<std::string> arrayNames;
  arrayNames.reserve(entries.size());
  for (const BundleEntry& entry : entries) {
    writeAssetDeclarations(entry.extension, entry.displayName, entry.arrayName, entry.facts, header,
                           style);
    header.append("");
    header.append("");
    arrayNames.push_back(entry.arrayName);
  }
  appendIndexHeading(header);
  for (const std::string_view line : kAssetType) header.append(line);
  header.append(joinText(
      {"#define ", names.count, " ", std::to_string(entries.size()), "  // Anzahl der Assets"}));
  writeExternC(header, {joinText({"extern const BrontelAsset ", names.index, "[];"}),
                        joinText({"const BrontelAsset *", names.find, "(const char *path);"})});
  writeSpans(arrayNames, header);
  header.append("");
  header.append(joinText({"#endif  // ", names.guard}));
}

}  // namespace brontel
