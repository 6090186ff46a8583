#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "FormLogic.h"
#include "FormView.h"
#include "ctext/HeldBytes.h"

class QFileDialog;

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

  // The help dialog that the Help button shows; created hidden by the start-up.
  void setHelpDialog(TOKBottomDlg* dialog) { helpDialog_ = dialog; }

  void FormCreate() { logic_.FormCreate(); }

  // "brontel FILE": the arguments after the program's name, as the system passed them.
  void convertAtStart(const std::vector<std::string>& arguments);

  const HeldBytes& heldBytes() const { return logic_.heldBytes(); }
  const Listing& listing() const { return logic_.listing(); }
  const ProgressBar& progressBar() const { return *progress_; }

 protected:
  // Shows a file dialog; returns the chosen path, or an empty text when the user cancels.
  virtual QString runFileDialog(QFileDialog& dialog);

  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The window manager's frame is known only once the window is shown: it is placed again, so
  // that the frame lies on the screen too.
  void moveEvent(QMoveEvent* event) override;

 private:
  void buildControls();
  // At the design's place, on the screen that holds it, moved just enough to fit.
  void placeAsDesigned();

  // FormView
  LineSink& preview() override;
  ProgressSink& progress() override;
  void setListingVisible(bool visible) override;
  void listingChanged() override;
  std::size_t selectedLineCount() override;
  std::vector<LineRange> selectedLines() override;
  void selectAllLines() override;
  void setClipboardText(const std::string& text) override;
  std::string_view clipboardLineEnd() const override { return "\n"; }
  void setChecked(ControlId control, bool checked) override;
  void setEnabled(ControlId control, bool enabled) override;
  std::string text(ControlId control) override;
  std::optional<FileDialogAnswer> runFileDialog(FileDialogKind kind,
                                                const FileDialogRequest& request) override;
  void showHelp() override;
  void showError(const std::string& message) override;
  void setBusy(bool busy) override;
  ControlId focusedControl() override;
  void focusControl(ControlId control) override;

  // The widget of a control of the design; a description that this window could not build
  // fails as the Win32 window does, with std::out_of_range for the error box.
  template <typename Widget = QWidget>
  Widget* control(ControlId id) const;

  FormLogic logic_{*this};
  // The design's open and save dialogs, found by their names of the description.
  QFileDialog* openDialog_ = nullptr;
  QFileDialog* saveDialog_ = nullptr;
  TOKBottomDlg* helpDialog_ = nullptr;
  ListingView* listing_ = nullptr;
  bool placedWithFrame_ = false;
  std::unique_ptr<PreviewEdit> preview_;
  std::unique_ptr<ProgressBar> progress_;
};

}  // namespace brontel::qt
