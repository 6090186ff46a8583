#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "TForm1.h"

namespace brontel::testing {

// The main window with its file dialogs answered by the test: each showing takes the next
// answer, a path or an empty text for cancel, and records what the dialog offered.
class ScriptedForm : public qt::TForm1 {
 public:
  struct Showing {
    QString dialog;
    QStringList filters;
    QString defaultSuffix;
    QString selectedFilter;
    QStringList selectedFiles;
  };

  QStringList answers;
  QList<Showing> showings;
  // Runs inside the dialog's showing, before the answer is given.
  std::function<void(QFileDialog&)> duringShowing;

 protected:
  QString runFileDialog(QFileDialog& dialog) override {
    showings.append({dialog.objectName(), dialog.nameFilters(), dialog.defaultSuffix(),
                     dialog.selectedNameFilter(), dialog.selectedFiles()});
    if (duringShowing) duringShowing(dialog);
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }
};

// A control of a window, found through the toolkit by the design's name.
template <typename Widget>
Widget* control(const QWidget& window, const char* name) {
  Widget* widget = window.findChild<Widget*>(QString::fromLatin1(name));
  if (!widget) qFatal("no control %s", name);
  return widget;
}

// Acts on the next modal window once it is up, while the code under test waits in exec(). A
// modal window that is still open `timeoutMs` after the act is closed and fails the test, so
// a test never hangs; without any modal window the watch ends after that time too.
inline void whenModal(std::function<void(QWidget*)> act, int timeoutMs = 5000) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QElapsedTimer waiting;
  waiting.start();
  QObject::connect(timer, &QTimer::timeout, [timer, waiting, timeoutMs, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      if (waiting.elapsed() > timeoutMs) {
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    act(modal);
    QTimer::singleShot(timeoutMs, [still = QPointer<QWidget>(modal)] {
      if (!still || !still->isVisible()) return;
      QTest::qFail("a modal window stayed open", __FILE__, __LINE__);
      if (auto* dialog = qobject_cast<QDialog*>(still.data())) {
        dialog->reject();
      } else {
        still->close();
      }
    });
  });
  timer->start();
}

// Catches the text of the next message box and closes it.
inline std::shared_ptr<QString> catchMessageBox() {
  auto text = std::make_shared<QString>();
  whenModal([text](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      *text = box->text();
      box->accept();
    }
  });
  return text;
}

}  // namespace brontel::testing
