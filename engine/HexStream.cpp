/*
 * Appends a fresh chunk and restarts the fill count at zero.
 */
#include "HexStream.h"

namespace brontel {

void HexStream::addChunk() {
  chunks_.emplace_back(new std::uint8_t[kChunkBytes]);
  fill_ = 0;
}

}  // namespace brontel
