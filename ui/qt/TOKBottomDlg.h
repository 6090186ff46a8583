#pragma once

#include <QDialog>

namespace brontel::qt {

// The help dialog: German instructions for both directions.
class TOKBottomDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOKBottomDlg(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void placeOnOwnersScreen();
};

}  // namespace brontel::qt
