#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ctext/CArrayWriter.h"
#include "stream/LineSink.h"

namespace brontel {

// One asset of a bundle, as its index and its header name it.
struct BundleEntry {
  std::string path;         // relative to the folder, with "/": what NAME_find takes
  std::string arrayName;    // the bundle's name, "_" and the path made an identifier
  std::string extension;    // picks the kind
  std::string displayName;  // what the "Source-File" line shows
  AssetFacts facts;
};

// The names of a bundle's own: its index NAME_Index, the count NAME_COUNT, the look-up
// NAME_find and the header's guard.
struct BundleNames {
  explicit BundleNames(std::string_view bundleName);
  // The array name of the asset at `path`: the bundle's name, "_", and the path without its
  // extension, each character outside A-Z, a-z, 0-9 and _ as "_" ("img/snd-1.wav" in the bundle
  // ui gives ui_img_snd_1).
  std::string assetName(std::string_view path) const;
  std::string index, count, find, guard;

 private:
  std::string prefix;
};

// The parts of a bundle's text around the assets' own, which CArrayWriter writes.
namespace BundleText {
// The end of the C file: the index, sorted by path as the entries are, and NAME_find, a binary
// search with strcmp. `headerName` is how the C file includes the header.
void writeIndex(std::string_view bundleName, std::string_view headerName,
                std::span<const BundleEntry> entries, LineSink& text);
// The header: every asset's declarations as --header writes them, then the type BrontelAsset,
// the index's declarations and, for C++20, each asset's span.
void writeHeader(std::string_view bundleName, std::span<const BundleEntry> entries,
                 LineSink& header, const CArrayStyle& style);
}  // namespace BundleText

}  // namespace brontel
