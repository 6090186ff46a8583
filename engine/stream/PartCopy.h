#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace brontel {

// The bytes of a part of bytes held in memory, read into `buffer` or the part itself: the
// holder decides what reading them costs its memory. Called from any thread.
using PartCopy = std::function<std::span<const std::uint8_t>(std::span<const std::uint8_t> part,
                                                             std::vector<std::uint8_t>& buffer)>;

// How much of a region a thread that reads it through a copy holds at a time.
inline constexpr std::size_t kCopyPiece = 64 * 1024;

}  // namespace brontel
