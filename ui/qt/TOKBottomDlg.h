#pragma once

#include <QDialog>

class QFrame;
class QListWidget;
class QPushButton;

namespace brontel::qt {

// The help dialog: German instructions for both directions.
class TOKBottomDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOKBottomDlg(QWidget* parent = nullptr);

  QFrame* Bevel1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QListWidget* ListBox1;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace brontel::qt
