#pragma once

#include <string>

#include "GoldenTexts.h"

namespace brontel::testing {

// The C text of the 20-byte sound.wav with bytes i * 13 and the array name File1, as the
// programs write it: the golden text with CR LF line ends and this build's contact lines.
inline std::string soundWavText() { return withLineEnds(kGoldenSoundC); }

}  // namespace brontel::testing
