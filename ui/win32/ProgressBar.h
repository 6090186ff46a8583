#pragma once

#include <windows.h>

#include "PacedProgressBar.h"

namespace brontel::win32 {

// The Win32 progress bar, repainted as the shared pacing says.
class ProgressBar : public PacedProgressBar {
 public:
  void attach(HWND bar) { bar_ = bar; }

 private:
  void drawMaximum(int maximum) override;
  void drawPosition(int position) override;
  bool shown() const override;
  void repaintNow() override;

  HWND bar_ = nullptr;
};

}  // namespace brontel::win32
