/*
 * Turns the drawing steps that PacedProgressBar asks for into messages to the native bar, which
 * attach() has to supply first.
 */
#include "ProgressBar.h"

#include <commctrl.h>

namespace brontel::win32 {

void ProgressBar::drawMaximum(int maximum) { ::SendMessageW(bar_, PBM_SETRANGE32, 0, maximum); }

void ProgressBar::drawPosition(int position) {
  ::SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

bool ProgressBar::shown() const { return ::IsWindowVisible(bar_); }

void ProgressBar::repaintNow() { ::UpdateWindow(bar_); }

}  // namespace brontel::win32
