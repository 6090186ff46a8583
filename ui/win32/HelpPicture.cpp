#include "HelpPicture.h"

#include <vector>

#include "WindowDescription.h"
#include "resource.h"

namespace brontel::win32 {

namespace {
// The colour the picture is drawn on in the resource.
constexpr COLORREF kDrawnOn = RGB(0xF0, 0xF0, 0xF0);
constexpr int kWidth = WindowDescription::kHelpPictureWidth;
constexpr int kHeight = WindowDescription::kHelpPictureHeight;
}  // namespace

HIMAGELIST HelpPicture::load(HINSTANCE instance, int dpi) {
  auto* source = static_cast<HBITMAP>(
      ::LoadImageW(instance, MAKEINTRESOURCEW(IDB_HELP), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!source) return nullptr;
  const int width = ::MulDiv(kWidth, dpi, 96), height = ::MulDiv(kHeight, dpi, 96);
  HDC screen = ::GetDC(nullptr);
  HDC from = ::CreateCompatibleDC(screen);
  HDC to = ::CreateCompatibleDC(screen);
  HBITMAP result = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ oldFrom = ::SelectObject(from, source);
  HGDIOBJ oldTo = ::SelectObject(to, result);
  // Nearest pixel, not smoothing: a small picture scaled by 1.5 or 2 stays crisp.
  ::SetStretchBltMode(to, COLORONCOLOR);
  ::StretchBlt(to, 0, 0, width, height, from, 0, 0, kWidth, kHeight, SRCCOPY);
  ::SelectObject(from, oldFrom);
  ::SelectObject(to, oldTo);
  ::DeleteDC(from);
  ::DeleteDC(to);
  ::ReleaseDC(nullptr, screen);
  ::DeleteObject(source);
  // What the picture was drawn on becomes the mask: the button's face shows through. On a dark
  // face, as under high contrast, the picture keeps its light ground, so that its black word
  // stays readable.
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const bool dark = WindowDescription::darkFace(GetRValue(face), GetGValue(face), GetBValue(face));
  HIMAGELIST list = ::ImageList_Create(width, height, ILC_COLOR32 | (dark ? 0 : ILC_MASK), 1, 0);
  if (dark) {
    ::ImageList_Add(list, result, nullptr);
  } else {
    ::ImageList_AddMasked(list, result, kDrawnOn);
  }
  ::DeleteObject(result);
  return list;
}

}  // namespace brontel::win32
