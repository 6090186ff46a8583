/*
 * Appends a counting byte pattern piece by piece to a chunked store, then checks its size, its
 * split into chunks and its memory bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "ctext/ByteChunks.h"

namespace brontel {
namespace {

TEST(ByteChunks, GrowsInChunksWithoutCopying) {
  ByteChunks stream;
  const std::uint64_t count = ByteChunks::kChunkBytes * 2 + 5;
  std::vector<std::uint8_t> bytes(count);
  for (std::uint64_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  // Pieces of odd sizes, so appends straddle the chunk boundaries.
  for (std::size_t at = 0; at < count; at += 333'333)
    stream.append(std::span(bytes).subspan(at, std::min<std::size_t>(333'333, count - at)));
  EXPECT_EQ(stream.size(), count);
  ASSERT_EQ(stream.chunkCount(), 3u);
  EXPECT_EQ(stream.chunk(2).size(), 5u);
  // Byte i of the input is i modulo 256, so the second chunk must open with the low byte of
  // kChunkBytes.
  EXPECT_EQ(stream.chunk(1)[0], static_cast<std::uint8_t>(ByteChunks::kChunkBytes));
  EXPECT_LE(stream.memoryUsed(), count + ByteChunks::kChunkBytes + 1024);
}

}  // namespace
}  // namespace brontel
