/*
 * Carries out the drawing steps of the paced progress bar on a QProgressBar that it refers to but
 * does not own.
 */
#include "ProgressBarSink.h"

#include <QProgressBar>

namespace brontel {

void ProgressBarSink::drawMaximum(int maximum) { bar_.setMaximum(maximum); }

void ProgressBarSink::drawPosition(int position) { bar_.setValue(position); }

bool ProgressBarSink::shown() const { return bar_.isVisible(); }

void ProgressBarSink::repaintNow() { bar_.repaint(); }

}  // namespace brontel
