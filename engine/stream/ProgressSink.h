#pragma once

#include <cstdint>

namespace brontel {

// A progress indicator with minimum 0.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;

  virtual void setMaximum(std::int64_t maximum) = 0;
  virtual std::int64_t maximum() const = 0;
  virtual void setPosition(std::int64_t position) = 0;
  virtual std::int64_t position() const = 0;
};

}  // namespace brontel
