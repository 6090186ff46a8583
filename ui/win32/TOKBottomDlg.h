#pragma once

#include <windows.h>

#include <memory>

namespace brontel::win32 {

class ControlBuilder;
class WindowFonts;

// The help dialog: German instructions for both directions. It lives hidden from start-up to
// the end, so the list keeps its scroll position and selection between showings.
class TOKBottomDlg {
 public:
  TOKBottomDlg(HINSTANCE instance, HWND owner, const WindowFonts& fonts, int dpi);
  ~TOKBottomDlg();
  TOKBottomDlg(const TOKBottomDlg&) = delete;
  TOKBottomDlg& operator=(const TOKBottomDlg&) = delete;

  // Shows the dialog modally; OK, Abbrechen, Enter, Esc and the close box all close it.
  void showModal();
  HWND handle() const noexcept { return window_; }

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND owner_;
  HWND window_ = nullptr;
  std::unique_ptr<ControlBuilder> controls_;
  bool closed_ = false;
};

}  // namespace brontel::win32
