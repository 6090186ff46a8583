#include <QApplication>
#include <QTimer>

#include "TForm1.h"
#include "TOKBottomDlg.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Brontel");
  QApplication::setWindowIcon(QIcon(":/artwork/brontel-256.png"));

  brontel::qt::TForm1 Form1;
  brontel::qt::TOKBottomDlg OKBottomDlg(&Form1);
  Form1.setHelpDialog(&OKBottomDlg);
  Form1.show();
  // "brontel FILE", as a file manager's "Open with" calls it: FILE is converted as if dropped,
  // once the window is up, so that an error box opens over it.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) {
    QTimer::singleShot(0, &Form1, [&Form1, path = arguments.at(1)] { Form1.convertDropped(path); });
  }
  return QApplication::exec();
}
