#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ByteSource.h"
#include "LineSink.h"
#include "ProgressPacer.h"

namespace brontel {

// Reads a source of known size forward in large chunks. Every byte it hands out has had its
// preview line and its pacer tick, exactly as if the source were read one byte at a time.
class SourceReader {
 public:
  static constexpr std::size_t kDefaultChunk = 256 * 1024;

  SourceReader(ByteSource& source, std::uint64_t size, LineSink& preview, ProgressPacer& pacer,
               std::size_t chunk = kDefaultChunk);

  std::uint64_t size() const noexcept { return size_; }
  // The next bytes; empty once all `size` bytes are read. Throws FileError on a failed read or
  // when the source ends early.
  std::span<const std::uint8_t> next();

 private:
  ByteSource& source_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  LineSink& preview_;
  ProgressPacer& pacer_;
  std::size_t chunk_;
  std::unique_ptr<std::uint8_t[]> buffer_;
};

}  // namespace brontel
