#include "PreviewEdit.h"

#include <QTextCursor>
#include <QTextEdit>

#include "Utf8Text.h"

namespace brontel::qt {

void PreviewEdit::clear() { edit_.clear(); }

void PreviewEdit::append(std::string_view line) {
  const QString text = utf8Text(line);
  // As plain text: a line is never taken for markup.
  QTextCursor cursor(edit_.document());
  cursor.movePosition(QTextCursor::End);
  if (!edit_.document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(text);
}

}  // namespace brontel::qt
