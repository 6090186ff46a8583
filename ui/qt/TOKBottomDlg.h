#pragma once

#include <QDialog>
#include <QStringList>

class QFrame;
class QListWidget;
class QPushButton;

namespace brontel::qt {

// The help dialog: German instructions for both directions.
class TOKBottomDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOKBottomDlg(QWidget* parent = nullptr);

  static QStringList helpLines();

  QFrame* Bevel1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QListWidget* ListBox1;
};

}  // namespace brontel::qt
