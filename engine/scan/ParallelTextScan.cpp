#include "scan/ParallelTextScan.h"

#include <algorithm>
#include <vector>

#include "ctext/NoListing.h"
#include "scan/CTextSweep.h"
#include "stream/RegionsAhead.h"
#include "stream/Spares.h"

namespace brontel {

namespace {

// Bytes held in memory, as a region's scan ahead gives them.
class HeldSink : public ByteSink {
 public:
  void write(const char* data, std::size_t size) override { bytes.append(data, size); }
  std::string bytes;
};

// What a region's scan ahead gave: the bytes and lines of its first `covered` bytes, or nothing
// where they cannot stand, and the state it assumed at its start.
struct Ahead {
  bool stands = false;
  bool inTable = false;
  std::string bytes;
  std::uint64_t lines = 0;
  std::size_t covered = 0;
};

// Whether a region's first line, past any indentation, is a string literal: most likely a line
// of a string table that began before it.
bool startsWithString(std::span<const std::uint8_t> region) {
  const auto first = std::find_if(region.begin(), region.end(),
                                  [](std::uint8_t c) { return c != ' ' && c != '\t'; });
  return first != region.end() && *first == '"';
}

// The text's parts as the scans read them: through the copy where one is given, a piece of a
// block at a time, so that a thread holds a block of the text rather than its region.
class TextPieces {
 public:
  explicit TextPieces(const PartCopy& copy) : copy_(copy) {}

  template <typename Take>
  void each(std::span<const std::uint8_t> part, Take take) {
    if (!copy_) {
      take(part);
      return;
    }
    std::vector<std::uint8_t> buffer = buffers_.take();
    for (std::size_t at = 0; at < part.size(); at += kCopyPiece)
      take(copy_(part.subspan(at, std::min(kCopyPiece, part.size() - at)), buffer));
    buffers_.give(std::move(buffer));
  }

 private:
  const PartCopy& copy_;
  Spares<std::vector<std::uint8_t>> buffers_;
};

// A region scanned as a text of its own: from the fresh state, or within a table where it starts
// with a string. It stands where it ends in the state it started in, without an error. Within a
// table, it stops at the table's end, and what comes before the end stands: the rest is scanned
// in order, by the scan that has seen the table's head.
Ahead scanAhead(std::span<const std::uint8_t> region, bool last, const std::string& name,
                Spares<std::string>& spares, TextPieces& pieces) {
  Ahead ahead;
  try {
    HeldSink held;
    held.bytes = spares.take();
    held.bytes.clear();
    // A list row gives a byte for 5 characters, a string line one for 4.
    held.bytes.reserve(region.size() / 4 + 64);
    NoListing listing;
    CTextSweep scan(held, listing, name);
    bool first = true;
    pieces.each(region, [&](std::span<const std::uint8_t> piece) {
      if (first) {
        ahead.inTable = startsWithString(piece);
        if (ahead.inTable) {
          scan.tables().assumeTable();
          scan.lines().stopAtTableEnd();
        }
        first = false;
      }
      scan.take(piece);
    });
    if (last) scan.finish();
    const auto stopped = scan.lines().stoppedAt();
    ahead.stands = ahead.inTable ? stopped || (scan.lines().betweenTableLines() && !last)
                                 : last || scan.lines().idle();
    ahead.bytes = std::move(held.bytes);
    ahead.lines = scan.lines().lines();
    ahead.covered = stopped ? static_cast<std::size_t>(*stopped) : region.size();
  } catch (...) {
    // Its error, if it is one, comes again where the region is scanned in order.
    ahead.stands = false;
  }
  return ahead;
}

}  // namespace

ParallelTextScan::Result ParallelTextScan::run(std::span<const std::uint8_t> text, ByteSink& out,
                                               const std::string& name, const PartCopy& copy,
                                               std::size_t region, std::size_t ahead) {
  if (ahead == 0) ahead = RegionsAhead<Ahead>::threadsFor(kMostAhead);
  // Smaller regions for a smaller text, so that each thread has some; never more than `region`.
  region = std::min(region, std::max(text.size() / (4 * ahead), kLeastRegion));
  Result result;
  TextPieces pieces(copy);
  pieces.each(text.first(std::min<std::size_t>(2, text.size())),
              [&](std::span<const std::uint8_t> start) {
                result.utf16 = CTextSweep::startsWithUtf16Mark(start);
              });
  NoListing listing;
  CTextSweep inOrder(out, listing, name);
  Spares<std::string> spares;
  const auto last = [&](std::span<const std::uint8_t> part) {
    return part.data() + part.size() == text.data() + text.size();
  };
  RegionsAhead<Ahead> scans(
      text, region, 1, ahead,
      [&](std::size_t, auto part) { return scanAhead(part, last(part), name, spares, pieces); },
      copy);
  std::size_t next = 0;
  for (auto part = scans.region(next); part; part = scans.region(++next)) {
    Ahead scanned = next > 0 ? scans.take(next) : Ahead();
    const bool sameStart =
        scanned.inTable ? inOrder.lines().betweenTableLines() : inOrder.lines().idle();
    std::span<const std::uint8_t> rest = *part;
    if (next > 0 && scanned.stands && sameStart) {
      inOrder.takeFound(scanned.bytes, scanned.lines);
      ++result.scannedAhead;
      rest = rest.subspan(scanned.covered);
    }
    if (!rest.empty())
      pieces.each(rest, [&](std::span<const std::uint8_t> piece) { inOrder.take(piece); });
    spares.give(std::move(scanned.bytes));
  }
  inOrder.finish();
  result.found = inOrder.found();
  result.regions = next;
  return result;
}

}  // namespace brontel
