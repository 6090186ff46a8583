#pragma once

#include <cstdint>

#include "stream/ProgressSink.h"

namespace brontel {

// Moves the progress indicator one step per 1001 bytes read.
class ProgressPacer {
 public:
  explicit ProgressPacer(ProgressSink& progress) : progress_(progress) {}

  // Sets the maximum to size div 1000 + 2 and the counter to 0.
  void start(std::uint64_t size);
  void tick() { tick(1); }
  // The same as `count` single ticks.
  void tick(std::uint64_t count);

 private:
  ProgressSink& progress_;
  std::uint64_t counter_ = 0;
};

}  // namespace brontel
