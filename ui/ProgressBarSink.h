#pragma once

#include <QElapsedTimer>

#include "ProgressSink.h"

class QProgressBar;

namespace brontel {

// The progress bar as a progress indicator. It repaints at once while a pass blocks the event
// loop, but at most every 30 ms.
class ProgressBarSink : public ProgressSink {
 public:
  static constexpr qint64 kRepaintMilliseconds = 30;

  explicit ProgressBarSink(QProgressBar& bar);

  void setMaximum(std::int64_t maximum) override;
  std::int64_t maximum() const override { return maximum_; }
  void setPosition(std::int64_t position) override;
  std::int64_t position() const override { return position_; }

  int repaints() const { return repaints_; }

 private:
  QProgressBar& bar_;
  std::int64_t maximum_ = 100;
  std::int64_t position_ = 0;
  QElapsedTimer sinceRepaint_;
  int repaints_ = 0;
};

}  // namespace brontel
