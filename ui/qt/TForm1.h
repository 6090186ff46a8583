#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "FormLogic.h"
#include "FormView.h"
#include "HeldBytes.h"

class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace brontel::qt {

class ListingView;
class PreviewEdit;
class ProgressBar;
class TOKBottomDlg;

// The main window in Qt: builds the designed controls, forwards their events to the window
// logic and draws what it says.
class TForm1 : public QWidget, private FormView {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The help dialog that BtnHelp shows; created hidden by the start-up.
  void setHelpDialog(TOKBottomDlg* dialog) { OKBottomDlg = dialog; }

  void FormCreate() { logic_.FormCreate(); }
  void QRB_HexClick() { logic_.QRB_HexClick(); }
  void QRB_HeaderClick() { logic_.QRB_HeaderClick(); }
  void Btn_OpenClick() { logic_.Btn_OpenClick(); }
  void Btn_SaveClick() { logic_.Btn_SaveClick(); }
  void BtnHelpClick() { logic_.BtnHelpClick(); }

  // Converts `path` as a file dropped on the window: a failure shows the error box.
  void convertDropped(const QString& path);
  // "brontel FILE": the arguments after the program's name, as the system passed them.
  void convertAtStart(const std::vector<std::string>& arguments);

  const HeldBytes& heldBytes() const { return logic_.heldBytes(); }
  const Listing& listing() const { return logic_.listing(); }
  const ProgressBar& progressBar() const { return *progress_; }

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
  ListingView* LZiel;
  QLineEdit* ZName;
  QLabel* Label2;
  QToolButton* BtnHelp;
  QFileDialog* OpenDlg;
  QFileDialog* SaveDlg;

 protected:
  // Shows a file dialog; returns the chosen path, or an empty text when the user cancels.
  virtual QString runFileDialog(QFileDialog& dialog);

  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildControls();
  // At the design's place, on the screen that holds it, moved just enough to fit.
  void placeAsDesigned();

  // FormView
  LineSink& preview() override;
  ProgressSink& progress() override;
  void setListingVisible(bool visible) override;
  void listingChanged() override;
  std::string nameText() override;
  void showSourceKind(bool binarySource) override;
  std::optional<FileDialogAnswer> runFileDialog(FileDialogKind kind,
                                                const FileDialogRequest& request) override;
  void showHelp() override;
  void showError(const std::string& message) override;
  void setBusy(bool busy) override;
  std::string focusedControl() override;
  void focusControl(std::string_view name) override;

  FormLogic logic_{*this};
  TOKBottomDlg* OKBottomDlg = nullptr;
  std::unique_ptr<PreviewEdit> preview_;
  std::unique_ptr<ProgressBar> progress_;
};

}  // namespace brontel::qt
