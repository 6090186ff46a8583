#pragma once

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ControlBuilder.h"
#include "FormLogic.h"
#include "FormView.h"
#include "HelpPicture.h"
#include "PreviewEdit.h"
#include "ProgressBar.h"

namespace brontel::win32 {

class TOKBottomDlg;
class WindowFonts;

// The main window in Win32: builds the designed controls with the common controls, forwards
// their events to the window logic and draws what it says.
class TForm1 : private FormView {
 public:
  explicit TForm1(HINSTANCE instance);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Null where the system made no window, as without a desktop; then nothing else is built.
  HWND handle() const noexcept { return window_; }
  int dpi() const noexcept { return dpi_; }
  const WindowFonts& fonts() const noexcept { return *fonts_; }
  // The help dialog that the Help button shows; created hidden by the start-up.
  void setHelpDialog(TOKBottomDlg* dialog) { helpDialog_ = dialog; }
  FormLogic& logic() noexcept { return logic_; }
  const ProgressBar& progressBar() const noexcept { return progress_; }

  // Runs the message loop until the window is closed; returns the exit code.
  int run();
  // "brontel FILE": the arguments after the program's name.
  void convertAtStart(const std::vector<std::string>& arguments);

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> handleInput(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> handleLooks(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT defaultButton() const;
  void onDpiChanged(UINT dpi, const RECT& suggested);
  void buildControls();
  // The listing's column and the help picture for the current DPI.
  void rescale();
  // The listing's one column: as wide as a byte row where there are lines, else nothing.
  void fitColumn();
  // The listing's height in whole rows within its designed place, so that no row shows in half.
  void fitRows();
  // At the design's place scaled, on the monitor that holds it, moved just enough to fit.
  void placeAsDesigned();
  void onCommand(int id, int code);
  void onDropFiles(HDROP drop);
  LRESULT onListingNotify(NMHDR* header);
  // The listing's context menu at a point of the screen; (-1, -1) from the keyboard.
  void showListingMenu(POINT at);

  // FormView
  LineSink& preview() override { return preview_; }
  ProgressSink& progress() override { return progress_; }
  void setListingVisible(bool visible) override;
  void listingChanged() override;
  std::size_t selectedLineCount() override;
  std::vector<LineRange> selectedLines() override;
  void selectAllLines() override;
  void setClipboardText(const std::string& text) override;
  std::string_view clipboardLineEnd() const override { return "\r\n"; }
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

  HINSTANCE instance_;
  HWND window_ = nullptr;
  int dpi_ = 96;
  std::unique_ptr<WindowFonts> fonts_;
  std::unique_ptr<ControlBuilder> controls_;
  FormLogic logic_{*this};
  PreviewEdit preview_;
  ProgressBar progress_;
  TOKBottomDlg* helpDialog_ = nullptr;
  HIMAGELIST helpPicture_ = nullptr;
  HCURSOR cursorBeforeBusy_ = nullptr;
  std::wstring shownLine_;  // the one listing line handed to the list view at a time
  // The controls the window draws into itself, found by their kind.
  HWND listing_ = nullptr;
  HWND helpButton_ = nullptr;
  int rowColumnWidth_ = 0;
};

}  // namespace brontel::win32
