#include "WindowFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include "WindowDescription.h"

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
    // The widest caption, in the room its radio button leaves beside the indicator.
    const ControlDescription& widest = WindowDescription::mainWindow().control("QRB_Hex");
    const QString caption = QString::fromStdString(widest.caption);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (int pixels = kPixels; pixels >= 8; --pixels) {
      font.setPixelSize(pixels);
      if (QFontMetrics(font).horizontalAdvance(caption) <= widest.place.width - 24) break;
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
