#include "PreviewEdit.h"

#include "os/WideText.h"

namespace brontel::win32 {

void PreviewEdit::clear() {
  text_.clear();
  flush();
  // A pass clears the preview first: the old bytes go before a long pass starts.
  ::UpdateWindow(edit_);
}

void PreviewEdit::append(std::string_view line) {
  if (!text_.empty()) text_ += L"\r\n";
  text_ += WideText::from(line);
}

void PreviewEdit::flush() { ::SetWindowTextW(edit_, text_.c_str()); }

}  // namespace brontel::win32
