#pragma once

#include <QFont>

namespace brontel::qt {

// The designed fonts, or the closest ones this system has, at the designed pixel height.
class WindowFonts {
 public:
  // "MS Sans Serif", else a sans-serif font of the same width; where none is there, the system
  // font, made smaller until the widest caption fits its radio button.
  static QFont form();
  // "Terminal", else the system's fixed-pitch font.
  static QFont preview();
};

}  // namespace brontel::qt
