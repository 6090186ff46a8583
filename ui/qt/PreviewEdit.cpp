#include "PreviewEdit.h"

#include <QTextCursor>
#include <QTextEdit>

namespace brontel::qt {

void PreviewEdit::clear() { edit_.clear(); }

void PreviewEdit::append(std::string_view line) {
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  // As plain text: a line is never taken for markup.
  QTextCursor cursor(edit_.document());
  cursor.movePosition(QTextCursor::End);
  if (!edit_.document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(text);
}

}  // namespace brontel::qt
