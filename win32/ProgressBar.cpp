#include "ProgressBar.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

namespace brontel::win32 {

namespace {
int clampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}
}  // namespace

void ProgressBar::setMaximum(std::int64_t maximum) {
  maximum_ = maximum;
  ::SendMessageW(bar_, PBM_SETRANGE32, 0, clampToInt(maximum));
}

void ProgressBar::setPosition(std::int64_t position) {
  position_ = position;
  const ULONGLONG now = ::GetTickCount64();
  const bool due = now - lastRepaint_ >= pause_;
  // The control hears of the positions it shows: each message costs more than a step.
  if (position == 0 || position >= maximum_ || due) {
    ::SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(clampToInt(position)), 0);
  }
  if (position == 0) {
    lastRepaint_ = now;  // a pass begins: its first repaint comes 30 ms in
    return;
  }
  if (due && ::IsWindowVisible(bar_)) {
    ::UpdateWindow(bar_);
    ++repaints_;
    lastRepaint_ = ::GetTickCount64();
    // Where a repaint is slow (a remote desktop, wine), it takes at most a tenth of the pass.
    pause_ = std::max<ULONGLONG>(kRepaintMilliseconds, 9 * (lastRepaint_ - now));
  }
}

}  // namespace brontel::win32
