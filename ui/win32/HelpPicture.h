#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace brontel::win32 {

// The help button's picture for a DPI: its background transparent, whatever the button's face,
// and scaled pixel by pixel so that it stays sharp.
class HelpPicture {
 public:
  // The caller owns the list and destroys it with ImageList_Destroy.
  static HIMAGELIST load(HINSTANCE instance, int dpi);
};

}  // namespace brontel::win32
