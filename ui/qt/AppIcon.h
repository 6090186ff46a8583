#pragma once

#include <QIcon>

namespace brontel::qt {

// The program's icon: the design's 32 x 32 picture, with the other sizes of the same artwork
// for the desktop's task bar, switcher and launcher.
namespace AppIcon {
QIcon icon();
}  // namespace AppIcon

}  // namespace brontel::qt
