#pragma once

#include <windows.h>

#include <string>

#include "stream/LineSink.h"

namespace brontel::win32 {

// The preview as a line list over a multi-line edit control. The lines of a pass reach the
// control in one piece when it ends: the window cannot repaint during a pass anyway.
class PreviewEdit : public LineSink {
 public:
  void attach(HWND edit) { edit_ = edit; }
  void clear() override;
  void append(std::string_view line) override;
  void flush();

 private:
  HWND edit_ = nullptr;
  std::wstring text_;
};

}  // namespace brontel::win32
