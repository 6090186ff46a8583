#pragma once

#include "PacedProgressBar.h"

class QProgressBar;

namespace brontel {

// The Qt progress bar, repainted as the shared pacing says.
class ProgressBarSink : public PacedProgressBar {
 public:
  explicit ProgressBarSink(QProgressBar& bar) : bar_(bar) {}

 private:
  void drawMaximum(int maximum) override;
  void drawPosition(int position) override;
  bool shown() const override;
  void repaintNow() override;

  QProgressBar& bar_;
};

}  // namespace brontel
