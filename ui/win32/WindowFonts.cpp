/*
 * Chooses and creates the two GDI fonts at the given DPI and deletes them at the end. Each family
 * name of the design is checked against the installed fonts first, because CreateFontW would
 * silently substitute another face for a missing one.
 */
#include "WindowFonts.h"

#include <string>

#include "WindowDescription.h"
#include "os/WideText.h"

namespace brontel::win32 {

namespace {

bool installed(const wchar_t* family) {
  HDC screen = ::GetDC(nullptr);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
  // The enumeration calls back only for fonts that match the name, so a single call settles it;
  // returning 0 stops there.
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
  // The first family of the design's list that is installed, else the dialog font; for the
  // preview, where the design asks for it, any fixed-pitch font, so that its columns line up.
  auto first = [](const FontDescription& design) -> std::wstring {
    for (std::string_view family : design.families) {
      const std::wstring name = WideText::from(std::string(family));
      if (installed(name.c_str())) return name;
    }
    // Empty means that no family of the list is installed, and selects the fallbacks below.
    return {};
  };
  const FontDescription& form = WindowDescription::font(ControlFont::Form);
  const FontDescription& preview = WindowDescription::font(ControlFont::Preview);
  const std::wstring formFamily = first(form);
  if (!formFamily.empty()) {
    // A negative height asks for the character height without internal leading: 12 pixels at 144
    // dpi give -18.
    form_ = create(formFamily.c_str(), -::MulDiv(form.pixels, dpi, 96));
  } else {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // Only the height is replaced; face, weight and character set stay those of the user's message
    // font.
    metrics.lfMessageFont.lfHeight = -::MulDiv(form.pixels, dpi, 96);
    form_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
  }
  const std::wstring previewFamily = first(preview);
  const int previewHeight = -::MulDiv(preview.pixels, dpi, 96);
  if (!previewFamily.empty()) {
    preview_ = create(previewFamily.c_str(), previewHeight);
  } else if (preview.fixedPitch) {
    // Pitch and family guide the font mapper to another fixed-pitch face if this one is missing
    // too.
    preview_ = create(L"Courier New", previewHeight, FIXED_PITCH | FF_MODERN);
  } else {
    preview_ = create(nullptr, previewHeight);
  }
}

// Handles given out by form() and preview() end here, so no window may still draw with them.
WindowFonts::~WindowFonts() {
  ::DeleteObject(form_);
  ::DeleteObject(preview_);
}

}  // namespace brontel::win32
