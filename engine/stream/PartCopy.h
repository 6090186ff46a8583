#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace brontel {

// The bytes of a part of bytes held in memory, read into `buffer` or the part itself: the
// holder decides what reading them costs its memory. Called from any thread.
using PartCopy = std::function<std::span<const std::uint8_t>(std::span<const std::uint8_t> part,
                                                             std::vector<std::uint8_t>& buffer)>;

}  // namespace brontel
