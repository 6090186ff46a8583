#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ControlId.h"
#include "LineRange.h"
#include "stream/LineSink.h"
#include "stream/ProgressSink.h"

namespace brontel {

// One pair of a file dialog's filter list: "BMP-File (*.bmp)" and "*.bmp".
struct FileFilter {
  std::string label;
  std::string pattern;
  bool operator==(const FileFilter&) const = default;
};

// What a file dialog shows: its filters, the extension it adds to a name typed without one,
// and the file name and filter position (from 0) it starts with.
struct FileDialogRequest {
  std::vector<FileFilter> filters;
  std::string defaultExtension;  // without the dot: "bmp"
  std::string fileName;
  int filterIndex = 0;
};

// The user's choice in a file dialog.
struct FileDialogAnswer {
  std::string path;  // UTF-8
  int filterIndex = 0;
};

enum class FileDialogKind { Open, Save };

// What the window logic needs of a front-end: its outputs, the name field, the dialogs and the
// error box. A front-end implements it over its controls and decides nothing itself.
class FormView {
 public:
  virtual ~FormView() = default;

  virtual LineSink& preview() = 0;
  virtual ProgressSink& progress() = 0;
  // The listing's lines live in the logic; the view shows them from there.
  virtual void setListingVisible(bool visible) = 0;
  // Called after every change of the listing's lines while it is visible, and after a pass.
  virtual void listingChanged() = 0;
  // The listing's selected lines: how many, and the runs they make, in order.
  virtual std::size_t selectedLineCount() = 0;
  virtual std::vector<LineRange> selectedLines() = 0;
  virtual void selectAllLines() = 0;
  // Puts a text, in UTF-8, on the system's clipboard.
  virtual void setClipboardText(const std::string& text) = 0;
  // How lines end in a text for the clipboard, as the system's other programs end them.
  virtual std::string_view clipboardLineEnd() const = 0;

  // The state of a control, named as the design names it; the logic decides, the view sets.
  virtual void setChecked(ControlId control, bool checked) = 0;
  virtual void setEnabled(ControlId control, bool enabled) = 0;
  // The text of an edit control, in UTF-8.
  virtual std::string text(ControlId control) = 0;

  // Shows a file dialog; nothing when the user cancels.
  virtual std::optional<FileDialogAnswer> runFileDialog(FileDialogKind kind,
                                                        const FileDialogRequest& request) = 0;
  virtual void showHelp() = 0;
  // The one error box.
  virtual void showError(const std::string& message) = 0;
  // A pass or a save is about to block the window, or has ended.
  virtual void setBusy(bool busy) = 0;

  // The design's name of the control with the keyboard focus; empty when none of the window's.
  virtual ControlId focusedControl() = 0;  // None where no control of the window has it
  virtual void focusControl(ControlId control) = 0;
};

}  // namespace brontel
