#pragma once

#include <QFont>

namespace brontel::qt {

// The designed fonts, or the closest ones this system has, at the designed pixel height.
namespace WindowFonts {
// "MS Sans Serif", else a sans-serif font of the same width; where none is there, the system
// font, made smaller until the widest caption fits its radio button.
QFont form();
// "Terminal", else the system's fixed-pitch font.
QFont preview();
}  // namespace WindowFonts

}  // namespace brontel::qt
