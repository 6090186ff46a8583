#include <QApplication>
#include <QTimer>
#include <string>
#include <vector>

#include "Accessibility.h"
#include "AppIcon.h"
#include "TForm1.h"
#include "TOKBottomDlg.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  brontel::qt::Accessibility::install();
  QApplication::setApplicationName("Brontel");
  QApplication::setWindowIcon(brontel::qt::AppIcon::icon());

  brontel::qt::TForm1 Form1;
  brontel::qt::TOKBottomDlg OKBottomDlg(&Form1);
  Form1.setHelpDialog(&OKBottomDlg);
  Form1.show();
  // "brontel FILE", as a file manager's "Open with" calls it, once the window is up, so that an
  // error box opens over it. The name's bytes are taken as they are: any file opens.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  QTimer::singleShot(0, &Form1, [&Form1, arguments] { Form1.convertAtStart(arguments); });
  return QApplication::exec();
}
