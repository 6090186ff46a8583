#pragma once

#include <chrono>
#include <cstdint>

#include "stream/ProgressSink.h"

namespace brontel {

// A progress bar as a progress indicator, for every front-end. A pass blocks the window, so the
// bar repaints itself: at most every 30 ms, not at a pass's first position, and less often where
// a repaint is slow (a remote desktop, wine), so that repainting takes at most a tenth of the
// pass. The bar hears only of the positions it shows, as a step costs less than an update.
class PacedProgressBar : public ProgressSink {
 public:
  static constexpr std::chrono::milliseconds kRepaintPause{30};

  void setMaximum(std::int64_t maximum) override;
  std::int64_t maximum() const override { return maximum_; }
  void setPosition(std::int64_t position) override;
  std::int64_t position() const override { return position_; }
  int repaints() const noexcept { return repaints_; }

 protected:
  using Clock = std::chrono::steady_clock;

  // The time now; a test gives its own.
  virtual Clock::time_point now() const { return Clock::now(); }
  // What the toolkit's bar does; values are clamped to its range.
  virtual void drawMaximum(int maximum) = 0;
  virtual void drawPosition(int position) = 0;
  virtual bool shown() const = 0;
  virtual void repaintNow() = 0;

 private:
  std::int64_t maximum_ = 100;
  std::int64_t position_ = 0;
  Clock::time_point lastRepaint_{};  // set by a pass's first position
  Clock::duration pause_ = kRepaintPause;
  int repaints_ = 0;
};

}  // namespace brontel
