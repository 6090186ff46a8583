/*
 * Builds the main window and its help dialog on the stack, links them, and runs Qt's event loop
 * until exit.
 */
#include <QApplication>

#include "TForm1.h"
#include "TOKBottomDlg.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Brontel");
  QApplication::setWindowIcon(QIcon(":/artwork/brontel-256.png"));

  brontel::TForm1 Form1;
  brontel::TOKBottomDlg OKBottomDlg(&Form1);
  Form1.setHelpDialog(&OKBottomDlg);
  Form1.show();
  return QApplication::exec();
}
