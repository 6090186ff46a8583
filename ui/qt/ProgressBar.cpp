/*
 * Passes the pacing's drawing calls straight to the Qt bar; repaintNow() paints at once, without
 * the event loop.
 */
#include "ProgressBar.h"

#include <QProgressBar>

namespace brontel::qt {

void ProgressBar::drawMaximum(int maximum) { bar_.setMaximum(maximum); }

void ProgressBar::drawPosition(int position) { bar_.setValue(position); }

bool ProgressBar::shown() const { return bar_.isVisible(); }

void ProgressBar::repaintNow() { bar_.repaint(); }

}  // namespace brontel::qt
