/*
 * Picks a font by trying the design's families in order and falling back to a system font. form()
 * also shrinks its fallback until the widest caption fits, while preview() keeps the designed
 * height. Both need the QApplication to exist, as they ask the font database.
 */
#include "WindowFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <optional>

#include "Utf8Text.h"
#include "WindowDescription.h"

namespace brontel::qt {

namespace {
// The first of the design's families that this system has, at the design's height.
std::optional<QFont> installed(const FontDescription& design) {
  const QStringList families = QFontDatabase::families();
  for (std::string_view family : design.families) {
    if (!families.contains(utf8Text(family))) continue;
    QFont font(utf8Text(family));
    font.setPixelSize(design.pixels);
    return font;
  }
  return std::nullopt;
}

}  // namespace

QFont WindowFonts::form() {
  // Searched and measured on the first call only; later calls copy the result.
  static const QFont chosen = [] {
    const FontDescription& design = WindowDescription::font(ControlFont::Form);
    if (const auto font = installed(design)) return *font;
    // The widest caption, in the room its radio button leaves beside the indicator.
    const ControlDescription& widest = WindowDescription::widestCaption();
    const QString caption = QString::fromStdString(widest.caption);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Stops at the first size that fits: a place 124 wide leaves 100 pixels, so an advance of 104
    // tries one size smaller. Where none fits, 8 pixels stay.
    for (int pixels = design.pixels; pixels >= 8; --pixels) {
      font.setPixelSize(pixels);
      if (QFontMetrics(font).horizontalAdvance(caption) <= widest.place.width - 24) break;
    }
    return font;
  }();
  return chosen;
}

QFont WindowFonts::preview() {
  const FontDescription& design = WindowDescription::font(ControlFont::Preview);
  if (const auto font = installed(design)) return *font;
  QFont font = QFontDatabase::systemFont(design.fixedPitch ? QFontDatabase::FixedFont
                                                           : QFontDatabase::GeneralFont);
  font.setPixelSize(design.pixels);
  return font;
}

}  // namespace brontel::qt
