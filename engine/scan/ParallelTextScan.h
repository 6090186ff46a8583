#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "stream/ByteSink.h"
#include "stream/PartCopy.h"

namespace brontel {

// to-bin's sweep of a text held whole in memory, such as a mapped file, with its regions scanned
// ahead in threads. Each region, cut after a line end, is scanned as a text of its own, from the
// state a fresh scan starts in (no line held, no literal begun, no part of a table's template),
// or, where its first line is a string, as within a string table between two of its lines. Its
// bytes stand only where the scan in order is at that point in exactly that state, and where the
// region's own scan ends in it too, without an error. A region that begins within a table stops
// at the table's end, which only a scan that has seen the head can read: what comes before the
// end stands. Any other region, and the rest of one, is scanned in order, so the bytes, the
// errors and their line numbers are those of CTextScanner, whatever the regions.
class ParallelTextScan {
 public:
  struct Result {
    std::uint64_t found = 0;
    bool utf16 = false;                         // the text starts with a UTF-16 byte-order mark
    std::size_t regions = 0, scannedAhead = 0;  // how many; whose bytes, or first ones, stood
  };
  // `name` is what messages call the text. Where `copy` is given, the text is read only from
  // what it gives, a piece of each region at a time, and its regions' cuts too. `region` is the
  // size of a region (a test makes it small) and `ahead` how many regions are scanned ahead at
  // most.
  static Result run(std::span<const std::uint8_t> text, ByteSink& out, const std::string& name,
                    const PartCopy& copy = {}, std::size_t region = kRegion, std::size_t ahead = 0);

  static constexpr std::size_t kRegion = 2 * 1024 * 1024;
  static constexpr std::size_t kLeastRegion = 256 * 1024;
  static constexpr std::size_t kMostAhead = 8;
};

}  // namespace brontel
