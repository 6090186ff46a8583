#pragma once

#include <string_view>

#include "LineSink.h"
#include "ProgressPacer.h"
#include "SourceReader.h"
#include "Sweep.h"

namespace brontel {

enum class FileKind { Picture, Wav, Mp3, Unknown };

// Decided by the extension exactly as typed: ".bmp" and ".jpg" are pictures, ".BMP" is not.
FileKind fileKindOf(std::string_view extension);

// Appends the whole C text for the source to the listing: header, include block, the array of
// byte rows and the descriptor structure.
void WriteCArray(SourceReader& source, std::string_view extension, std::string_view displayName,
                 std::string_view arrayName, LineSink& listing, ProgressPacer& pacer);

// The binary-to-C sweep.
class CArrayWriter : public Sweep {
 public:
  void run(const SweepContext& context) override;
};

}  // namespace brontel
