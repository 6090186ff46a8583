/*
 * Turns byte counts into single steps of a progress indicator.
 */
#include "stream/ProgressPacer.h"

namespace brontel {

namespace {
constexpr std::uint64_t kBytesPerStep = 1001;
}

void ProgressPacer::start(std::uint64_t size) {
  progress_.setMaximum(static_cast<std::int64_t>(size / 1000 + 2));
  counter_ = 0;
}

void ProgressPacer::tick(std::uint64_t count) {
  const std::uint64_t total = counter_ + count;
  // The remainder carries over to the next call: after 1000 bytes, 2 more make one step and leave
  // 1.
  counter_ = total % kBytesPerStep;
  for (std::uint64_t steps = total / kBytesPerStep; steps > 0; --steps) {
    progress_.setPosition(progress_.position() + 1);
  }
}

}  // namespace brontel
