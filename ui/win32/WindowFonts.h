#pragma once

#include <windows.h>

namespace brontel::win32 {

// The fonts of the design, scaled to the screen: "MS Sans Serif" 8 pt for the windows (or the
// dialog font where it is missing) and "Terminal" for the preview (or a fixed font). Owned here
// for the program's life.
class WindowFonts {
 public:
  explicit WindowFonts(int dpi);
  ~WindowFonts();
  WindowFonts(const WindowFonts&) = delete;
  WindowFonts& operator=(const WindowFonts&) = delete;

  HFONT form() const noexcept { return form_; }
  HFONT preview() const noexcept { return preview_; }

 private:
  HFONT form_;
  HFONT preview_;
};

}  // namespace brontel::win32
