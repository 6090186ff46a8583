/*
 * Holds the window's behaviour apart from any toolkit: a control's activation is mapped to a
 * handler through the window description, and the handler acts on the screen only through
 * FormView. The source kind in binarySource_ steers both halves of the work: a binary source is
 * converted to C text in the listing, a C source is scanned into HexStream, and saving writes
 * whichever of the two belongs to that kind. A conversion feeds the listing through ListingLines,
 * which tells the view of changes. Errors thrown on the way end in guarded(), which turns them
 * into a message box.
 */
#include "FormLogic.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "ConversionPass.h"
#include "FileError.h"
#include "Messages.h"
#include "SaveResults.h"
#include "ctext/CArrayWriter.h"
#include "rules/CSyntax.h"
#include "rules/PathRules.h"
#include "scan/ByteLiteralScanner.h"

namespace brontel {

// The listing as the engine fills it: lines and row bytes go to the logic's listing, and the
// view hears of every change. While hidden for a pass it hears of it once, at the pass's end.
class FormLogic::ListingLines : public LineSink, public ByteRowSink {
 public:
  // Both are borrowed. This adapter lives for one convert() call, while the listing stays with the
  // logic for later copying and saving.
  ListingLines(Listing& store, FormView& view) : store_(store), view_(view) {}

  void clear() override {
    change([this] { store_.clear(); });
  }
  void append(std::string_view line) override {
    change([&] { store_.append(line); });
  }
  void addRowBytes(std::span<const std::uint8_t> bytes) override {
    change([&] { store_.addRowBytes(bytes); });
  }
  void shareRowBytes(std::shared_ptr<const brontel::ByteChunks> bytes) override {
    change([&] { store_.shareRowBytes(std::move(bytes)); });
  }
  void endRows() override {
    change([this] { store_.endRows(); });
  }
  // The same object takes lines and row bytes, so both follow the one rule in change().
  ByteRowSink* rows() override { return this; }
  void hide() override {
    view_.setListingVisible(false);
    filling_ = true;
  }
  // The view hears of the new content before the listing is visible again. Without a hide() before
  // it, no change is told here, because change() has already told each one.
  void show() override {
    if (filling_) view_.listingChanged();
    filling_ = false;
    view_.setListingVisible(true);
  }

 private:
  template <typename Work>
  void change(Work work) {
    // The store changes first, so the view finds the new state when it is told. Between hide() and
    // show(), 3000 appended lines lead to one listingChanged() instead of 3000.
    work();
    if (!filling_) view_.listingChanged();
  }

  Listing& store_;
  FormView& view_;
  bool filling_ = false;
};

namespace {

// Marks the window busy for as long as a pass or a save runs.
class Busy {
 public:
  // Bound to a scope, so an exception or an early return also ends the busy state. It does not
  // count: with two nested objects, the end of the inner one would already clear it.
  explicit Busy(FormView& view) : view_(view) { view_.setBusy(true); }
  ~Busy() { view_.setBusy(false); }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  FormView& view_;
};

// Gives the focus back, after a dialog or a message box, to the control that had it.
class KeptFocus {
 public:
  // The focus is read here, so the object has to be made before the dialog or box takes the focus
  // away. If no control had it, None is kept and nothing is restored.
  explicit KeptFocus(FormView& view) : view_(view), focused_(view.focusedControl()) {}
  ~KeptFocus() {
    // A focus that cannot come back is no reason to end the program.
    try {
      if (focused_ != ControlId::None) view_.focusControl(focused_);
    } catch (const std::exception&) {
    }
  }
  KeptFocus(const KeptFocus&) = delete;
  KeptFocus& operator=(const KeptFocus&) = delete;

 private:
  FormView& view_;
  ControlId focused_;
};

}  // namespace

FormLogic::FormLogic(FormView& view) : view_(view) {}

void FormLogic::FormCreate() {
  HexStream.release();
  guarded([this] { view_.focusControl(startFocus()); });
}

// The action comes from the control's description, and None does nothing. The open and save
// handlers guard themselves as well; the inner guard catches first, so an error in them brings up
// one box.
void FormLogic::activate(ControlId control) {
  // Every handler runs guarded, so that whatever it throws reaches the error box.
  guarded([this, control] {
    switch (WindowDescription::mainWindow().control(control).action) {
      case ControlAction::BinarySource:
        return QRB_HexClick();
      case ControlAction::CSource:
        return QRB_HeaderClick();
      case ControlAction::OpenAndConvert:
        return Btn_OpenClick();
      case ControlAction::Save:
        return Btn_SaveClick();
      case ControlAction::Help:
        return BtnHelpClick();
      case ControlAction::None:
        return;
    }
  });
}

void FormLogic::helpKeyPressed() { BtnHelpClick(); }

void FormLogic::QRB_HexClick() {
  binarySource_ = true;
  showSourceKind();
}

void FormLogic::QRB_HeaderClick() {
  binarySource_ = false;
  showSourceKind();
}

// Source and target are opposites: a binary source checks QRB_Hex and ZRB_Header, a C source
// QRB_Header and ZRB_Hex. The name field is enabled only for a binary source, as convert() passes
// the name on only then.
void FormLogic::showSourceKind() {
  view_.setChecked(ControlId::QRB_Hex, binarySource_);
  view_.setChecked(ControlId::QRB_Header, !binarySource_);
  view_.setChecked(ControlId::ZRB_Header, binarySource_);
  view_.setChecked(ControlId::ZRB_Hex, !binarySource_);
  view_.setEnabled(ControlId::ZName, binarySource_);
}

void FormLogic::Btn_OpenClick() {
  guarded([this] {
    // A name that cannot be converted is told before the user picks a file, not after.
    if (binarySource_) checkName();
    const std::string path =
        binarySource_ ? choose(FileDialogKind::Open, openDlg_, WindowDescription::binaryFilters(),
                               WindowDescription::binaryExtension())
                      : choose(FileDialogKind::Open, openDlg_, WindowDescription::cFilters(),
                               WindowDescription::cExtension());
    // An empty path means the dialog was cancelled; the last conversion's results then stay as
    // they are.
    if (!path.empty()) convert(path);
  });
}

void FormLogic::Btn_SaveClick() {
  guarded([this] {
    // The target kind is always the other one of the source kind.
    if (binarySource_) {
      const std::string path = choose(FileDialogKind::Save, saveDlg_, WindowDescription::cFilters(),
                                      WindowDescription::cExtension());
      if (path.empty()) return;
      // Made after the dialog has closed, so the window is not marked busy while the user is still
      // choosing a file.
      Busy busy(view_);
      SaveListing(listing_, path);
    } else {
      // Nothing to save is told before the user names a file.
      if (!HexStream.present()) throw FileError::nothingToSave();
      const std::string path =
          choose(FileDialogKind::Save, saveDlg_, WindowDescription::binaryFilters(),
                 WindowDescription::binaryExtension());
      if (path.empty()) return;
      Busy busy(view_);
      SaveHeldBytes(HexStream, path);
    }
  });
}

void FormLogic::BtnHelpClick() {
  KeptFocus kept(view_);
  view_.showHelp();
}

// Copying can throw, for a selection over the limit or for lack of memory, so it runs guarded and
// the user gets a message.
void FormLogic::listingCommand(ListingCommand command) {
  switch (command) {
    case ListingCommand::Copy:
      return guarded([this] { copySelectedLines(); });
    case ListingCommand::SelectAll:
      return view_.selectAllLines();
  }
}

bool FormLogic::listingCommandEnabled(ListingCommand command) {
  return command == ListingCommand::Copy ? view_.selectedLineCount() > 0 : !listing_.empty();
}

// Puts the selected lines on the clipboard as one text, with the view's line end after each line,
// the last included. No selection leaves the clipboard untouched.
void FormLogic::copySelectedLines() {
  const std::size_t count = view_.selectedLineCount();
  if (count == 0) return;
  // Checked before the ranges are fetched and any text is built. Exactly kCopyLimit lines are
  // still allowed.
  if (count > kCopyLimit) throw std::length_error(Messages::selectionTooLarge(count, kCopyLimit));
  std::vector<LineRange> runs = view_.selectedLines();
  // Keeps the ranges inside the listing. With 10 lines, a run from 8 to 12 becomes 8 to 10, and
  // one from 12 to 15 becomes 12 to 12, which is empty and never runs backwards.
  for (LineRange& run : runs) run.end = std::max(run.first, std::min(run.end, listing_.size()));
  // The text is measured first, so that it is made in one allocation.
  const std::string_view lineEnd = view_.clipboardLineEnd();
  // For the lines "ab" and "cde" with a two-character line end this comes to 2 + 2 + 3 + 2 = 9
  // bytes. Both loops must count alike, or the reserved size no longer fits.
  std::size_t bytes = 0;
  for (const LineRange& run : runs)
    for (std::size_t line = run.first; line < run.end; ++line)
      bytes += listing_.lineLength(line) + lineEnd.size();
  std::string text;
  text.reserve(bytes);
  for (const LineRange& run : runs)
    for (std::size_t line = run.first; line < run.end; ++line)
      text.append(listing_.line(line)).append(lineEnd);
  view_.setClipboardText(text);
}

ControlId FormLogic::startFocus() const {
  return binarySource_ ? ControlId::QRB_Hex : ControlId::QRB_Header;
}

// With no control in focus the earlier one stays remembered, so windowActivated() can still return
// to it.
void FormLogic::windowDeactivated() {
  const ControlId focused = view_.focusedControl();
  if (focused != ControlId::None) lastFocus_ = focused;
}

void FormLogic::windowActivated() {
  view_.focusControl(lastFocus_ == ControlId::None ? startFocus() : lastFocus_);
}

// Only the first argument counts; an empty one is treated as none.
std::optional<std::string> FormLogic::fileToOpenAtStart(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) return {};
  return arguments.front();
}

Rect FormLogic::placeOnScreen(Rect window, Rect workArea) {
  // Handles one axis. In an area from 0 to 1000, a size of 300 at 900 moves to 700 and at -20 to
  // 0, while a size of 1200 starts at 0.
  auto fit = [](int at, int size, int areaAt, int areaSize) {
    if (size >= areaSize) return areaAt;  // too large: its top-left corner at the area's
    if (at + size > areaAt + areaSize) at = areaAt + areaSize - size;
    return at < areaAt ? areaAt : at;
  };
  window.left = fit(window.left, window.width, workArea.left, workArea.width);
  window.top = fit(window.top, window.height, workArea.top, workArea.height);
  return window;
}

// Centres in the work area, not over the owner window. Halves are cut off: a width of 313 in an
// area of 1920 from 0 gives a left edge of 803.
Rect FormLogic::placeDialog(Rect dialog, bool centred, Rect ownersWorkArea) {
  if (!centred) return dialog;
  dialog.left = ownersWorkArea.left + (ownersWorkArea.width - dialog.width) / 2;
  dialog.top = ownersWorkArea.top + (ownersWorkArea.height - dialog.height) / 2;
  return dialog;
}

// Accepts exactly one local item that is not a folder. The lookup reports through the error code
// instead of throwing, and a path it cannot examine counts as no folder and is handed on.
std::optional<std::string> FormLogic::droppableFile(const std::vector<DroppedItem>& items) {
  if (items.size() != 1 || !items.front().local || items.front().path.empty()) return {};
  std::error_code error;
  if (std::filesystem::is_directory(PathRules::toFilesystem(items.front().path), error)) return {};
  return items.front().path;
}

void FormLogic::convertFile(const std::string& path) {
  guarded([&] { convert(path); });
}

void FormLogic::checkName() {
  const std::string name = view_.text(ControlId::ZName);
  if (!CSyntax::isArrayName(name)) throw std::invalid_argument(Messages::invalidArrayName(name));
}

void FormLogic::convert(const std::string& path) {
  // Checked here again because convertFile() arrives without passing through Btn_OpenClick(). It
  // comes before the pass, so a bad name leaves the listing unchanged.
  if (binarySource_) checkName();
  const std::string name = view_.text(ControlId::ZName);
  Busy busy(view_);
  ListingLines listing(listing_, view_);
  CArrayWriter writer;
  ByteLiteralScanner scanner(HexStream);
  // Both sweeps are built, but only the one for the source kind is used. The cast gives the two
  // branches a common type, so the reference binds to the object itself.
  Sweep& sweep = binarySource_ ? static_cast<Sweep&>(writer) : scanner;
  // The pass is a temporary, so it is over when this statement ends, while the sweep, the listing
  // adapter and the busy mark are still alive.
  ConversionPass(path, sweep, binarySource_ ? name : std::string(),
                 {view_.preview(), listing, view_.progress()});
}

// Runs a file dialog and returns the chosen path, or an empty text on cancel. A cancel leaves the
// remembered file name as it was. A filter position of 3 with only two filters in the new list
// falls back to 0.
std::string FormLogic::choose(FileDialogKind kind, FileDialogRequest& memory,
                              std::vector<FileFilter> filters,
                              const std::string& defaultExtension) {
  // The filter position chosen last time stays, as long as the new list has it.
  if (memory.filterIndex < 0 || memory.filterIndex >= static_cast<int>(filters.size()))
    memory.filterIndex = 0;
  memory.filters = std::move(filters);
  memory.defaultExtension = defaultExtension;
  KeptFocus kept(view_);
  const std::optional<FileDialogAnswer> answer = view_.runFileDialog(kind, memory);
  if (!answer || answer->path.empty()) return {};
  memory.fileName = answer->path;
  memory.filterIndex = answer->filterIndex;
  return answer->path;
}

// The order of the handlers matters: bad_alloc is also a std::exception, and placed later it would
// lose its own message. When a handler runs, the work's own objects are already unwound, so a Busy
// made inside it has ended before the box appears.
void FormLogic::guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    KeptFocus kept(view_);
    view_.showError(Messages::outOfMemory());
  } catch (const FileFailure& failure) {
    KeptFocus kept(view_);
    view_.showError(FileError(failure).what());
  } catch (const std::exception& error) {
    KeptFocus kept(view_);
    view_.showError(error.what());
  }
}

}  // namespace brontel
