// Checks the scanner against the plain byte-at-a-time model on arbitrary text, fed in pieces
// of arbitrary sizes so that literals straddle piece boundaries.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "NaiveScanner.h"
#include "TestSinks.h"
#include "ctext/ByteRowWriter.h"
#include "scan/ByteLiteralScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the piece sizes; the rest is the text.
  const unsigned pieceSeed = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  brontel::HeldBytes held;
  held.renew();
  brontel::testing::MemoryLines listing;
  brontel::ByteRowWriter rows(listing);
  brontel::ByteLiteralScanner::Machine machine(held, rows);
  std::size_t at = 0;
  unsigned step = pieceSeed;
  while (at < text.size()) {
    step = step * 1103515245u + 12345u;
    const std::size_t piece = std::min<std::size_t>(text.size() - at, (step >> 16) % 9);
    machine.feed({reinterpret_cast<const std::uint8_t*>(text.data()) + at, piece});
    at += piece;
  }
  rows.finish();

  const std::vector<std::uint8_t> expected = brontel::testing::naiveScan(text);
  std::vector<std::uint8_t> got;
  for (std::size_t i = 0; i < held.stream().chunkCount(); ++i) {
    const auto chunk = held.stream().chunk(i);
    got.insert(got.end(), chunk.begin(), chunk.end());
  }
  if (got != expected || held.count() != expected.size()) std::abort();

  brontel::testing::MemoryLines expectedRows;
  brontel::ByteRowWriter reference(expectedRows);
  for (std::uint8_t byte : expected) reference.add(byte);
  reference.finish();
  if (listing.lines != expectedRows.lines) std::abort();
  return 0;
}
