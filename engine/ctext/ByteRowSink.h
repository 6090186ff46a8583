#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ctext/ByteChunks.h"

namespace brontel {

// A listing that takes a sweep's bytes and shows them as byte rows itself, instead of being
// handed one formatted line per row. The lines appended before the first bytes come before
// the rows, those appended after endRows() after them.
class ByteRowSink {
 public:
  virtual ~ByteRowSink() = default;
  virtual void addRowBytes(std::span<const std::uint8_t> bytes) = 0;
  // The rows are the bytes of `bytes`, which the caller fills itself; addRowBytes then only
  // tells how far. A sink that writes rows out as they come needs no such buffer.
  virtual void shareRowBytes(std::shared_ptr<const ByteChunks> /*bytes*/) {}
  // No bytes follow; a row of 1 to 15 entries ends the rows.
  virtual void endRows() = 0;
};

}  // namespace brontel
