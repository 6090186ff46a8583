#pragma once

#include <cstdint>

#include "stream/LineSink.h"

namespace brontel {

// Only the first this many source bytes appear in the preview.
inline constexpr std::uint64_t kPreviewBytes = 100;

// For a position below 100, adds "<position>=<two hex digits>h" (7=0Ah); otherwise nothing.
void PreviewLine(LineSink& preview, std::uint64_t position, std::uint8_t byte);

}  // namespace brontel
