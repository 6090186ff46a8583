#pragma once

#include "LineSink.h"

class QTextEdit;

namespace brontel {

// The preview box as a line list.
class PreviewSink : public LineSink {
 public:
  explicit PreviewSink(QTextEdit& edit) : edit_(edit) {}

  void clear() override;
  void append(std::string_view line) override;

 private:
  QTextEdit& edit_;
};

}  // namespace brontel
