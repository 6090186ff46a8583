#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "HeldBytes.h"

class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace brontel {

class ListingModel;
class PreviewSink;
class ProgressBarSink;
class TOKBottomDlg;

// The main window: choose the source kind, open and convert a file, save the result.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  static QString caption();
  static QStringList binaryFilters();
  static QStringList cFilters();

  // The help dialog that BtnHelp shows; created hidden by the start-up.
  void setHelpDialog(TOKBottomDlg* dialog) { OKBottomDlg = dialog; }

  void FormCreate();
  void QRB_HexClick();
  void QRB_HeaderClick();
  void Btn_OpenClick();
  void Btn_SaveClick();
  void BtnHelpClick();

  // Converts `path` with the sweep of the checked source kind.
  void convert(const QString& path);
  // Converts `path` as a file dropped on the window: a failure shows the error box.
  void convertDropped(const QString& path);

  const HeldBytes& heldBytes() const { return HexStream; }
  const ListingModel& listing() const { return *listing_; }
  const ProgressBarSink& progress() const { return *progress_; }

  QGroupBox* GroupBox1;
  QRadioButton* QRB_Hex;
  QRadioButton* QRB_Header;
  QPushButton* Btn_Open;
  QTextEdit* RQuelle;
  QProgressBar* PB1;
  QLabel* Label1;
  QGroupBox* GroupBox2;
  QRadioButton* ZRB_Hex;
  QRadioButton* ZRB_Header;
  QPushButton* Btn_Save;
  QListView* LZiel;
  QLineEdit* ZName;
  QLabel* Label2;
  QToolButton* BtnHelp;
  QFileDialog* OpenDlg;
  QFileDialog* SaveDlg;

 protected:
  // Shows a file dialog; returns the chosen path, or an empty text when the user cancels.
  virtual QString runFileDialog(QFileDialog& dialog);
  // Runs a handler's work; any failure is shown in the one error box.
  void guarded(const std::function<void()>& work);

  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildControls();
  QString chooseFile(QFileDialog& dialog, const QString& defaultSuffix, const QStringList& filters);

  brontel::HeldBytes HexStream;  // with its HexCount
  TOKBottomDlg* OKBottomDlg = nullptr;
  std::unique_ptr<ListingModel> listing_;
  std::unique_ptr<PreviewSink> preview_;
  std::unique_ptr<ProgressBarSink> progress_;
};

}  // namespace brontel
