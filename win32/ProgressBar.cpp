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
  ::SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(clampToInt(position)), 0);
  const ULONGLONG now = ::GetTickCount64();
  if (position == 0) {
    lastRepaint_ = now;  // a pass begins: its first repaint comes 30 ms in
    return;
  }
  if (now - lastRepaint_ >= kRepaintMilliseconds && ::IsWindowVisible(bar_)) {
    ::UpdateWindow(bar_);
    ++repaints_;
    lastRepaint_ = now;
  }
}

}  // namespace brontel::win32
