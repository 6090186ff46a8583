#pragma once

#include <string_view>

#include "stream/LineSink.h"
#include "stream/ProgressPacer.h"
#include "stream/SourceReader.h"

namespace brontel {

// What a conversion pass hands to its sweep.
struct SweepContext {
  SourceReader& source;
  std::string_view extension;
  std::string_view displayName;
  std::string_view arrayName;
  LineSink& listing;
  ProgressPacer& pacer;
};

// One direction's work: reads the whole source and fills the listing.
class Sweep {
 public:
  virtual ~Sweep() = default;
  virtual void run(const SweepContext& context) = 0;
};

}  // namespace brontel
