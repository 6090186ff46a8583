#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace brontel::win32 {

// The help button's picture for a DPI, scaled pixel by pixel so that it stays sharp: its
// background transparent on a light face, and its own light ground on a dark one.
namespace HelpPicture {
// The caller owns the list and destroys it with ImageList_Destroy.
HIMAGELIST load(HINSTANCE instance, int dpi);
}  // namespace HelpPicture

}  // namespace brontel::win32
