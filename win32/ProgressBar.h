#pragma once

#include <windows.h>

#include <cstdint>

#include "ProgressSink.h"

namespace brontel::win32 {

// The progress bar as a progress indicator. While a pass blocks the message loop it repaints
// itself, but at most every 30 ms, as the Qt window does, and less often where repainting is
// slow.
class ProgressBar : public ProgressSink {
 public:
  static constexpr ULONGLONG kRepaintMilliseconds = 30;

  void attach(HWND bar) { bar_ = bar; }
  void setMaximum(std::int64_t maximum) override;
  std::int64_t maximum() const override { return maximum_; }
  void setPosition(std::int64_t position) override;
  std::int64_t position() const override { return position_; }
  int repaints() const noexcept { return repaints_; }

 private:
  HWND bar_ = nullptr;
  std::int64_t maximum_ = 100;
  std::int64_t position_ = 0;
  ULONGLONG lastRepaint_ = 0;
  ULONGLONG pause_ = kRepaintMilliseconds;
  int repaints_ = 0;
};

}  // namespace brontel::win32
