/*
 * Stores appended bytes in equal chunks and writes them out in order; only the last chunk may be
 * partly filled.
 */
#include "ctext/ByteChunks.h"

#include <algorithm>
#include <cstring>

namespace brontel {

void ByteChunks::addChunk() {
  // The new bytes are uninitialized; fill_ tells how many are valid.
  chunks_.emplace_back(new std::uint8_t[kChunkBytes]);
  fill_ = 0;
}

void ByteChunks::append(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    // fill_ starts at kChunkBytes, so the first append gets its chunk here too.
    if (fill_ == kChunkBytes) addChunk();
    const std::size_t n = std::min(bytes.size(), kChunkBytes - fill_);
    std::memcpy(chunks_.back().get() + fill_, bytes.data(), n);
    fill_ += n;
    bytes = bytes.subspan(n);
  }
}

void ByteChunks::writeTo(ByteSink& sink) const {
  for (std::size_t i = 0; i < chunkCount(); ++i) {
    const auto bytes = chunk(i);
    sink.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
}

}  // namespace brontel
