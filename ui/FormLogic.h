#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FormView.h"
#include "HeldBytes.h"
#include "Listing.h"

namespace brontel {

// Everything the main window decides, free of any toolkit: the source kind and the target kind
// it implies, the dialogs' filters and memories, which sweep a pass runs and which save runs,
// the held bytes and the listing. Each front-end builds its controls, forwards their events to
// these handlers and draws what the logic tells its FormView.
class FormLogic {
 public:
  explicit FormLogic(FormView& view);

  void FormCreate();
  void QRB_HexClick();
  void QRB_HeaderClick();
  void Btn_OpenClick();
  void Btn_SaveClick();
  void BtnHelpClick();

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

  static std::string caption();
  static std::vector<FileFilter> binaryFilters();
  static std::vector<FileFilter> cFilters();
  // The captions of the source and target radio buttons.
  static std::string binaryKindCaption();
  static std::string cKindCaption();
  static const std::vector<std::string>& helpLines();
  static std::string initialName();

 private:
  class ListingLines;

  // Runs a handler's work; any failure is shown in the one error box.
  void guarded(const std::function<void()>& work);
  // Shows the dialog with these filters, remembering the choice; empty when cancelled.
  std::string choose(FileDialogKind kind, FileDialogRequest& memory,
                     std::vector<FileFilter> filters, const std::string& defaultExtension);
  void convert(const std::string& path);

  FormView& view_;
  bool binarySource_ = true;
  Listing listing_;
  HeldBytes HexStream;  // with its HexCount
  FileDialogRequest openDlg_;
  FileDialogRequest saveDlg_;
};

}  // namespace brontel
