#include "WindowFonts.h"

namespace brontel::win32 {

namespace {

bool installed(const wchar_t* family) {
  HDC screen = ::GetDC(nullptr);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
  bool found = false;
  ::EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ::ReleaseDC(nullptr, screen);
  return found;
}

HFONT create(const wchar_t* family, int height, DWORD pitch = DEFAULT_PITCH | FF_DONTCARE) {
  return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, family);
}

}  // namespace

WindowFonts::WindowFonts(int dpi) {
  const int height = -::MulDiv(11, dpi, 96);
  if (installed(L"MS Sans Serif")) {
    form_ = create(L"MS Sans Serif", height);
  } else {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight = height;
    form_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
  }
  // Where "Terminal" is missing, any fixed-pitch font: the preview's columns must line up.
  preview_ = installed(L"Terminal") ? create(L"Terminal", height)
                                    : create(L"Courier New", height, FIXED_PITCH | FF_MODERN);
}

WindowFonts::~WindowFonts() {
  ::DeleteObject(form_);
  ::DeleteObject(preview_);
}

}  // namespace brontel::win32
