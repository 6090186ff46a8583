#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FormView.h"
#include "WindowDescription.h"
#include "ctext/HeldBytes.h"
#include "ctext/Listing.h"

namespace brontel {

// Everything the main window decides, free of any toolkit: the source kind and the target kind
// it implies, the dialogs' filters and memories, which sweep a pass runs and which save runs,
// the held bytes and the listing, where the focus goes and where the window opens. Each
// front-end builds its controls from the WindowDescription, forwards their events to these
// handlers and draws what the logic tells its FormView.
//
// The names are the design's: RQuelle is the preview of the source ("Quelle"), LZiel the
// listing of the target ("Ziel"), ZName the array name on the target side; QRB_ and ZRB_ are the
// radio buttons of the source and the target kind, Hex for a binary file and Header for C text.
// HexStream and HexCount are the held bytes of a C-source pass.
class FormLogic {
 public:
  explicit FormLogic(FormView& view);

  // A front-end reports every activation of a control here, by the design's name: the control's
  // description says which of the handlers below runs.
  void activate(ControlId control);
  // The platform's key for help (F1) was pressed: it does what the help control does, and
  // the focus comes back where it was.
  void helpKeyPressed();

  void FormCreate();
  void QRB_HexClick();
  void QRB_HeaderClick();
  void Btn_OpenClick();
  void Btn_SaveClick();
  void BtnHelpClick();

  // An entry of the listing's menu, or its key: Copy puts the selected lines on the clipboard,
  // each ended by the platform's line end; Select All selects every line.
  void listingCommand(ListingCommand command);
  // Whether the menu offers it: Copy while lines are selected, Select All while there are any.
  bool listingCommandEnabled(ListingCommand command);
  // The most lines Copy takes, the listing of a 4 MiB asset: their text and the clipboard's
  // copies of it stay within some 100 MB. A larger selection gets the error box, which points
  // to Save.
  static constexpr std::size_t kCopyLimit = std::size_t{1} << 18;

  // The file a drop carries, when it may be dropped: one local file, not a folder.
  struct DroppedItem {
    std::string path;  // UTF-8
    bool local = true;
  };
  static std::optional<std::string> droppableFile(const std::vector<DroppedItem>& items);
  // Converts `path` with the checked source kind, as Open does once a file is chosen; a drop
  // and "brontel FILE" come here. Failures go to the error box.
  void convertFile(const std::string& path);

  bool binarySource() const noexcept { return binarySource_; }
  const Listing& listing() const noexcept { return listing_; }
  const HeldBytes& heldBytes() const noexcept { return HexStream; }
  const FileDialogRequest& openDialog() const noexcept { return openDlg_; }
  const FileDialogRequest& saveDialog() const noexcept { return saveDlg_; }

  // The control that has the focus when the window opens: the checked source kind.
  ControlId startFocus() const;
  // The window lost or regained the keyboard: the focus returns to the control that had it.
  void windowDeactivated();
  void windowActivated();

  // "brontel FILE": the file to convert once the window is up, from the arguments after the
  // program's name, taken as they are.
  static std::optional<std::string> fileToOpenAtStart(const std::vector<std::string>& arguments);
  // Where a window of `window`'s size opens: at its place, moved just enough to lie wholly in
  // the work area; where it is larger, at the work area's top-left corner.
  static Rect placeOnScreen(Rect window, Rect workArea);
  // Where a dialog of `dialog`'s size opens: in the middle of its owner's work area where the
  // design centres it, else at its designed place.
  static Rect placeDialog(Rect dialog, bool centred, Rect ownersWorkArea);

 private:
  class ListingLines;

  // Runs a handler's work; any failure is shown in the one error box.
  void guarded(const std::function<void()>& work);
  // Shows the dialog with these filters, remembering the choice; empty when cancelled.
  std::string choose(FileDialogKind kind, FileDialogRequest& memory,
                     std::vector<FileFilter> filters, const std::string& defaultExtension);
  void convert(const std::string& path);
  void copySelectedLines();
  // The target kind follows the source kind, and only a binary source takes a Name.
  void showSourceKind();
  // Throws the error box's text for a Name that is no usable array name.
  void checkName();

  FormView& view_;
  bool binarySource_ = true;
  Listing listing_;
  HeldBytes HexStream;  // with its HexCount
  FileDialogRequest openDlg_;
  FileDialogRequest saveDlg_;
  ControlId lastFocus_ = ControlId::None;  // the control that had the focus when the window lost it
};

}  // namespace brontel
