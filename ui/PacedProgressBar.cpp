/*
 * Keeps the exact 64-bit progress values and decides when the bar is redrawn, timing each repaint
 * to set the wait before the next.
 */
#include "PacedProgressBar.h"

#include <algorithm>
#include <limits>

namespace brontel {

namespace {
int clampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}
}  // namespace

void PacedProgressBar::setMaximum(std::int64_t maximum) {
  maximum_ = maximum;
  drawMaximum(clampToInt(maximum));
}

void PacedProgressBar::setPosition(std::int64_t position) {
  position_ = position;
  const Clock::time_point before = now();
  const bool due = before - lastRepaint_ >= pause_;
  if (position == 0 || position >= maximum_ || due) drawPosition(clampToInt(position));
  if (position == 0) {
    lastRepaint_ = before;  // a pass begins: its first repaint comes 30 ms in
    return;
  }
  if (due && shown()) {
    repaintNow();
    ++repaints_;
    lastRepaint_ = now();
    // A repaint of 10 ms is followed by 90 ms of rest, one part in ten; under about 3.3 ms the 30
    // ms floor holds.
    pause_ = std::max<Clock::duration>(kRepaintPause, 9 * (lastRepaint_ - before));
  }
}

}  // namespace brontel
