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
  const bool due = sinceRepaint_.elapsed() >= kRepaintMilliseconds;
  // The bar hears of the positions it shows: a step costs less than a widget update.
  if (position == 0 || position >= maximum_ || due) bar_.setValue(clampToInt(position));
  if (position == 0) {
    sinceRepaint_.restart();  // a pass begins: its first repaint comes 30 ms in
    return;
  }
  if (due && bar_.isVisible()) {
    bar_.repaint();
    ++repaints_;
    sinceRepaint_.restart();
  }
}

}  // namespace brontel
