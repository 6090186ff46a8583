#include "WindowFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace brontel::qt {

QFont WindowFonts::form() {
  static const QFont chosen = [] {
    const QStringList families = QFontDatabase::families();
    for (const char* family :
         {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "Helvetica"}) {
      if (!families.contains(family)) continue;
      QFont font(family);
      font.setPixelSize(kPixels);
      return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (int pixels = kPixels; pixels >= 8; --pixels) {
      font.setPixelSize(pixels);
      if (QFontMetrics(font).horizontalAdvance("Hex-File (*.bmp | *.jpg | *.wav | *.mp3)") <= 185)
        break;
    }
    return font;
  }();
  return chosen;
}

QFont WindowFonts::preview() {
  QFont font("Terminal");
  if (!QFontDatabase::families().contains("Terminal"))
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(kPixels);
  return font;
}

}  // namespace brontel::qt
