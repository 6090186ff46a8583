/*
 * Widens the radio button's hit test to its whole rectangle.
 */
#include "RadioButton.h"

namespace brontel::qt {

bool RadioButton::hitButton(const QPoint& position) const { return rect().contains(position); }

}  // namespace brontel::qt
