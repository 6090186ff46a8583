/*
 * Formats one source byte as text, high hex digit first: byte 255 at position 12 gives 12=FFh, and
 * positions from kPreviewBytes on add nothing.
 */
#include "stream/PreviewLine.h"

#include <string>

#include "text/HexDigits.h"

namespace brontel {

void PreviewLine(LineSink& preview, std::uint64_t position, std::uint8_t byte) {
  if (position >= kPreviewBytes) return;
  constexpr const char* kDigits = HexDigits::kUpper;
  std::string line = std::to_string(position);
  line += '=';
  line += kDigits[byte >> 4];
  line += kDigits[byte & 0x0F];
  line += 'h';
  preview.append(line);
}

}  // namespace brontel
