#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/PathRules.h"
#include "stream/ByteSource.h"
#include "stream/LineSink.h"
#include "stream/ProgressSink.h"
#include "stream/Sweep.h"

namespace brontel {

// Where a pass shows its work.
struct PassOutputs {
  LineSink& preview;
  LineSink& listing;
  ProgressSink& progress;
};

// Opens the source, resets the outputs, runs the sweep over every byte and shows the listing.
// A source that cannot be opened throws FileFailure before any output is touched.
void ConversionPass(const std::string& path, Sweep& sweep, std::string_view arrayName,
                    const PassOutputs& outputs, const PathRules& rules = PathRules::native());

// The same over a source that is already open and holds `size` bytes.
void ConversionPass(std::string_view path, ByteSource& source, std::uint64_t size, Sweep& sweep,
                    std::string_view arrayName, const PassOutputs& outputs,
                    const PathRules& rules = PathRules::native());

}  // namespace brontel
