#pragma once

#include "stream/LineSink.h"

class QTextEdit;

namespace brontel::qt {

// The preview box as a line list.
class PreviewEdit : public LineSink {
 public:
  explicit PreviewEdit(QTextEdit& edit) : edit_(edit) {}

  void clear() override;
  void append(std::string_view line) override;

 private:
  QTextEdit& edit_;
};

}  // namespace brontel::qt
