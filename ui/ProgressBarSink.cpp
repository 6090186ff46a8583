#include "ProgressBarSink.h"

#include <QProgressBar>
#include <algorithm>
#include <limits>

namespace brontel {

namespace {
int clampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}
}  // namespace

ProgressBarSink::ProgressBarSink(QProgressBar& bar)
    : bar_(bar), maximum_(bar.maximum()), position_(bar.value()) {
  sinceRepaint_.start();
}

void ProgressBarSink::setMaximum(std::int64_t maximum) {
  maximum_ = maximum;
  bar_.setMaximum(clampToInt(maximum));
}

void ProgressBarSink::setPosition(std::int64_t position) {
  position_ = position;
  bar_.setValue(clampToInt(position));
  if (position == 0) {
    sinceRepaint_.restart();  // a pass begins: its first repaint comes 30 ms in
    return;
  }
  if (sinceRepaint_.elapsed() >= kRepaintMilliseconds && bar_.isVisible()) {
    bar_.repaint();
    ++repaints_;
    sinceRepaint_.restart();
  }
}

}  // namespace brontel
