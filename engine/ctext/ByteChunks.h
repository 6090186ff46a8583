#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "stream/ByteSink.h"

namespace brontel {

// A growable byte buffer made of fixed-size chunks: growing never copies what it holds.
class ByteChunks {
 public:
  static constexpr std::size_t kChunkBytes = 1 << 20;
  static_assert(kChunkBytes % 16 == 0);

  void append(std::span<const std::uint8_t> bytes);
  // Writes every byte, in order.
  void writeTo(ByteSink& sink) const;
  std::uint64_t size() const noexcept {
    return chunks_.empty() ? 0 : (chunks_.size() - 1) * kChunkBytes + fill_;
  }
  std::size_t chunkCount() const noexcept { return chunks_.size(); }
  std::span<const std::uint8_t> chunk(std::size_t index) const noexcept {
    return {chunks_[index].get(), index + 1 == chunks_.size() ? fill_ : kChunkBytes};
  }
  // Up to `count` bytes from `offset`, within the chunk that holds it: a row of 16 bytes that
  // starts at a multiple of 16 always comes whole.
  std::span<const std::uint8_t> bytesAt(std::uint64_t offset, std::size_t count) const noexcept {
    const auto index = static_cast<std::size_t>(offset / kChunkBytes);
    const std::span<const std::uint8_t> all = chunk(index);
    const auto from = static_cast<std::size_t>(offset % kChunkBytes);
    return all.subspan(from, std::min(count, all.size() - from));
  }
  std::size_t memoryUsed() const noexcept {
    return chunks_.size() * kChunkBytes + chunks_.capacity() * sizeof(chunks_[0]);
  }

 private:
  void addChunk();

  std::vector<std::unique_ptr<std::uint8_t[]>> chunks_;
  std::size_t fill_ = kChunkBytes;  // bytes used in the last chunk
};

}  // namespace brontel
