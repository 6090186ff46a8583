#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace brontel {

// Told each part of bytes held in memory once it has been read, in order, so that the holder
// can let that part's memory go.
using BytesRead = std::function<void(std::span<const std::uint8_t>)>;

}  // namespace brontel
