#pragma once

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include <string_view>
#include <vector>

#include "WindowDescription.h"

namespace brontel::win32 {

class WindowFonts;

// Builds a window's controls by walking its description: kind, caption, place, group, tab
// order (the creation order, which the dialog manager follows), start state and font; and
// places them again when the DPI changes.
class ControlBuilder {
 public:
  ControlBuilder(const WindowDescription& design, HWND window, HINSTANCE instance,
                 const WindowFonts& fonts, int dpi);

  HWND operator[](ControlId id) const;
  // The one control of `kind`, such as the preview or the listing.
  HWND only(ControlKind kind) const { return (*this)[design_.only(kind).id]; }
  // The description of a control of this window, or of the control a child belongs to;
  // nullptr for any other window.
  const ControlDescription* descriptionOf(HWND control) const;
  // The answer to WM_CTLCOLORSTATIC and WM_CTLCOLORBTN: captions on the window's face (group
  // boxes, labels, radio buttons) in the system's button colours, which a high-contrast scheme
  // sets; 0 for any other control, which keeps its own.
  LRESULT captionColours(HDC dc, HWND control) const;
  // Under a high-contrast scheme, or any scheme of dark faces, the captions are drawn without the
  // visual style, whose own colours would ignore the scheme; otherwise with it. Asked again when
  // the settings change.
  void followContrast() const;
  // Focus rectangles and access keys as the system's keyboard-cue setting wants them at start.
  void followKeyboardCues() const;
  // Every control at its designed place and font for `dpi`.
  void place(const WindowFonts& fonts, int dpi) const;

 private:
  // Tells a screen reader each control's name from the description. Windows takes the static
  // text just before a control in the z-order as its name; this says it also where no label
  // is, as for the listing and the progress bar. Without COM, the z-order alone names them.
  void annotateNames() const;

  struct Built {
    const ControlDescription* control;
    HWND handle;
    int id;
  };

  const WindowDescription& design_;
  HWND window_;
  std::vector<Built> built_;
};

}  // namespace brontel::win32
