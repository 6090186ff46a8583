#include "FormLogic.h"

#include <filesystem>
#include <new>
#include <stdexcept>

#include "ByteLiteralScanner.h"
#include "CArrayWriter.h"
#include "CSyntax.h"
#include "Contact.h"
#include "ConversionPass.h"
#include "FileKind.h"
#include "Messages.h"
#include "SaveResults.h"

namespace brontel {

// The listing as the engine fills it: lines and row bytes go to the logic's listing, and the
// view hears of every change. While hidden for a pass it hears only of the pass's start and end.
class FormLogic::ListingLines : public LineSink, public ByteRowSink {
 public:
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
  void shareRowBytes(std::shared_ptr<const brontel::HexStream> bytes) override {
    change([&] { store_.shareRowBytes(std::move(bytes)); });
  }
  void endRows() override {
    change([this] { store_.endRows(); });
  }
  void hide() override {
    view_.setListingVisible(false);
    view_.listingWillChange();
    filling_ = true;
  }
  void show() override {
    if (filling_) view_.listingChanged();
    filling_ = false;
    view_.setListingVisible(true);
  }

 private:
  template <typename Work>
  void change(Work work) {
    if (!filling_) view_.listingWillChange();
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
  explicit Busy(FormView& view) : view_(view) { view_.setBusy(true); }
  ~Busy() { view_.setBusy(false); }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  FormView& view_;
};

std::filesystem::path nativePath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

FormLogic::FormLogic(FormView& view) : view_(view) {}

std::string FormLogic::caption() {
  std::string caption = "Brontel ";
  caption.append(kVersion).append(" | QK | 09.2013 | ").append(kWebAddress);
  return caption;
}

std::vector<FileFilter> FormLogic::binaryFilters() {
  std::vector<FileFilter> filters;
  for (const KnownExtension& known : knownExtensions()) {
    std::string pattern = "*";
    pattern.append(known.extension);
    std::string label(known.filterLabel);
    label.append(" (").append(pattern).append(")");
    filters.push_back({label, pattern});
  }
#ifdef _WIN32
  filters.push_back({"ANY-File (*.*)", "*.*"});
#else
  filters.push_back({"ANY-File (*)", "*"});  // "*.*" would hide names without a dot here
#endif
  return filters;
}

std::vector<FileFilter> FormLogic::cFilters() { return {{"C-File (*.c)", "*.c"}}; }

std::string FormLogic::binaryKindCaption() {
  std::string caption = "Hex-File (";
  for (const KnownExtension& known : knownExtensions()) {
    if (caption.back() != '(') caption.append(" | ");
    caption.append("*").append(known.extension);
  }
  return caption.append(")");
}

std::string FormLogic::cKindCaption() { return "C-File (Ascii)"; }

std::string FormLogic::initialName() { return "File1"; }

void FormLogic::FormCreate() { HexStream.release(); }

void FormLogic::QRB_HexClick() {
  binarySource_ = true;
  view_.showSourceKind(true);
}

void FormLogic::QRB_HeaderClick() {
  binarySource_ = false;
  view_.showSourceKind(false);
}

void FormLogic::Btn_OpenClick() {
  guarded([this] {
    const std::string path = binarySource_
                                 ? choose(FileDialogKind::Open, openDlg_, binaryFilters(), "bmp")
                                 : choose(FileDialogKind::Open, openDlg_, cFilters(), "c");
    if (!path.empty()) convert(path);
  });
}

void FormLogic::Btn_SaveClick() {
  guarded([this] {
    // The target kind is always the other one of the source kind.
    if (binarySource_) {
      const std::string path = choose(FileDialogKind::Save, saveDlg_, cFilters(), "c");
      if (path.empty()) return;
      Busy busy(view_);
      SaveListing(listing_, path);
    } else {
      const std::string path = choose(FileDialogKind::Save, saveDlg_, binaryFilters(), "bmp");
      if (path.empty()) return;
      Busy busy(view_);
      SaveHeldBytes(HexStream, path);
    }
  });
}

void FormLogic::BtnHelpClick() { view_.showHelp(); }

std::optional<std::string> FormLogic::droppableFile(const std::vector<DroppedItem>& items) {
  if (items.size() != 1 || !items.front().local || items.front().path.empty()) return {};
  std::error_code error;
  if (std::filesystem::is_directory(nativePath(items.front().path), error)) return {};
  return items.front().path;
}

void FormLogic::convertFile(const std::string& path) {
  guarded([&] { convert(path); });
}

void FormLogic::convert(const std::string& path) {
  const std::string name = view_.nameText();
  if (binarySource_ && !CSyntax::isArrayName(name))
    throw std::invalid_argument(Messages::invalidArrayName(name));
  Busy busy(view_);
  ListingLines listing(listing_, view_);
  CArrayWriter writer;
  ByteLiteralScanner scanner(HexStream);
  Sweep& sweep = binarySource_ ? static_cast<Sweep&>(writer) : scanner;
  ConversionPass(path, sweep, binarySource_ ? name : std::string(),
                 {view_.preview(), listing, view_.progress()});
}

std::string FormLogic::choose(FileDialogKind kind, FileDialogRequest& memory,
                              std::vector<FileFilter> filters,
                              const std::string& defaultExtension) {
  // The filter position chosen last time stays, as long as the new list has it.
  if (memory.filterIndex < 0 || memory.filterIndex >= static_cast<int>(filters.size()))
    memory.filterIndex = 0;
  memory.filters = std::move(filters);
  memory.defaultExtension = defaultExtension;
  const std::optional<FileDialogAnswer> answer = view_.runFileDialog(kind, memory);
  if (!answer || answer->path.empty()) return {};
  memory.fileName = answer->path;
  memory.filterIndex = answer->filterIndex;
  return answer->path;
}

void FormLogic::guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    view_.showError(Messages::outOfMemory());
  } catch (const std::exception& error) {
    view_.showError(error.what());
  }
}

const std::vector<std::string>& FormLogic::helpLines() {
  static const std::vector<std::string> lines = {
      "Dieses Programm kann Hex-Files",
      "(z.B. BMP oder JPG) in C-Files umwandeln",
      "und umgekehrt.",
      "",
      "Die so erzeugten C-Files können von einer C-Library",
      "z.B. \"STM32_QK_Graphic\" benutzt werden um",
      "z.B. Bilder auf einem LC-Display anzuzeigen.",
      "",
      "es können auch WAV oder MP3-Files",
      "in C-Files umgewandelt werden",
      "um dann mit den entsprechenden Librarys",
      "in das Flash der CPU eingebunden zu werden",
      "",
      "Anleitung-1 (HEX-File -> C-File) :",
      "=============================",
      "",
      "1.)",
      "File-Name :",
      "Dieser Name wird später das erstellte Array erhalten.",
      "",
      "2.)",
      "Laden von einem Hex-File:",
      "Den Radio-Button auf \"Hex-File\" einstellen",
      "und mit dem Button \"Open\" ein File laden.",
      "",
      "Nach dem öffnen wird das File automatisch",
      "Byteweise in ein Array gewandelt.",
      "",
      "Zusätzlich werden noch einige Header-Texte",
      "eingefügt und am File-Ende wird die Struktur",
      "mit Anzahl der Bytes gespeichert.",
      "",
      "3.)",
      "File speichern : [Save]",
      "Das erstellte File kann als C-File gespeichert",
      "werden.",
      "",
      "",
      "Anleitung-2 (C-File -> Hex-File) :",
      "=============================",
      "",
      "1.)",
      "Laden von einem C-File:",
      "Den Radio-Button auf \"C-File\" einstellen",
      "und mit dem Button \"Open\" ein File laden.",
      "",
      "Nach dem öffnen wird das File automatisch",
      "nach Bytewerten (Kennung \"0x\") durchsucht und",
      "in ein Hex-File gewandelt.",
      "",
      "2.)",
      "File speichern : [Save]",
      "Das erstellte File kann z.B. als BMP oder JPG-File",
      "gespeichert werden.",
      "(Die Endung muss zum Filetyp passen)",
      "",
      "",
  };
  return lines;
}

}  // namespace brontel
