/*
 * Gathers six sizes of one embedded picture in a QIcon, from which Qt picks.
 */
#include "AppIcon.h"

namespace brontel::qt {

QIcon AppIcon::icon() {
  QIcon icon(QStringLiteral(":/artwork/brontel-32.png"));
  for (int size : {16, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/artwork/brontel-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace brontel::qt
