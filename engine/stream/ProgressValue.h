#pragma once

#include <cstdint>

#include "stream/ProgressSink.h"

namespace brontel {

// A progress indicator with nothing to show: it only keeps its values.
class ProgressValue : public ProgressSink {
 public:
  void setMaximum(std::int64_t maximum) override { maximum_ = maximum; }
  std::int64_t maximum() const override { return maximum_; }
  void setPosition(std::int64_t position) override { position_ = position; }
  std::int64_t position() const override { return position_; }

 private:
  std::int64_t maximum_ = 0;
  std::int64_t position_ = 0;
};

}  // namespace brontel
