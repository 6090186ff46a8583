#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The most C files a bundle's assets are written into.
inline constexpr std::size_t kMostBundleParts = 64;

// The parts of a bundle's text around the assets' own, which CArrayWriter writes.
namespace BundleText {
// C file `part` (2 and on) of a bundle whose first is `cFile`: FILE.K.c beside it (ui.c, part 2:
// ui.2.c).
std::string partFile(std::string_view cFile, std::size_t part);
// The C file, from 0, that each asset goes into, by the assets' sizes in the index's order:
// consecutive runs of about equal bytes, each asset where its first byte falls.
std::vector<std::size_t> partsOf(std::span<const std::uint64_t> sizes, std::size_t parts);
// The end of C file `part` (2 and on) of `parts`.
void writePartEnd(std::string_view headerName, std::size_t part, std::size_t parts, LineSink& text);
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
