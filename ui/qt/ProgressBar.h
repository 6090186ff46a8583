#pragma once

#include "PacedProgressBar.h"

class QProgressBar;

namespace brontel::qt {

// The Qt progress bar, repainted as the shared pacing says.
class ProgressBar : public PacedProgressBar {
 public:
  explicit ProgressBar(QProgressBar& bar) : bar_(bar) {}

 private:
  void drawMaximum(int maximum) override;
  void drawPosition(int position) override;
  bool shown() const override;
  void repaintNow() override;

  QProgressBar& bar_;
};

}  // namespace brontel::qt
