/*
 * Holds the two windows, with their controls, menu, file filters and fonts, as plain data and
 * answers lookups over them. Each window is assembled on the first request for it by a run of
 * add() calls, then handed out as a const reference to a function-local static. The order of the
 * controls is part of the data: a group box comes before the controls that name it, so a builder
 * walking the vector finds the parent already made. Controls refer to one another by name, and
 * control() resolves such a name by linear search and throws where it is missing.
 */
#include "WindowDescription.h"

#include <stdexcept>

#include "Contact.h"
#include "ctext/CArrayWriter.h"
#include "rules/FileKind.h"
#include "rules/PathRules.h"

namespace brontel {

namespace {

// Adds one control to `window`; the rest of its state keeps the defaults unless set after.
ControlDescription& add(WindowDescription& window, ControlId id, std::string_view name,
                        ControlKind kind, std::string caption, Rect place,
                        std::string_view group = "", int tabPosition = -1) {
  ControlDescription control;
  control.id = id;
  // The name and the group are kept as views, so callers must pass text that outlives the window,
  // as the string literals below do. The caption alone is owned.
  control.name = name;
  control.kind = kind;
  control.caption = std::move(caption);
  control.place = place;
  control.group = group;
  control.tabPosition = tabPosition;
  window.controls.push_back(std::move(control));
  // The reference points into the vector, and the next add() may move its elements. Set the extra
  // fields of a control before adding another one.
  return window.controls.back();
}

// "Hex-File (*.bmp | *.jpg | *.wav | *.mp3)": the kinds of the file-kind table.
std::string binaryKindCaption() {
  std::string caption = "Hex-File (";
  for (const KnownExtension& known : knownExtensions()) {
    // The separator is left out only while the opening parenthesis is still the last character,
    // that is, before the first kind. Two extensions .bmp and .jpg give "Hex-File (*.bmp |
    // *.jpg)".
    if (caption.back() != '(') caption.append(" | ");
    caption.append("*").append(known.extension);
  }
  return caption.append(")");
}

constexpr std::string_view kCKindCaption = "C-File (Ascii)";

// The help text, line by line, as designed.
const std::vector<std::string> kHelpLines = {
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

// The tab positions given here must run from 0 without a gap or a repeat: tabOrder() uses them as
// indexes, so a gap would leave a null entry and a repeat would drop the earlier control.
WindowDescription makeMainWindow() {
  using K = ControlKind;
  WindowDescription window;
  window.name = "Form1";
  // The design's own text: its version stays 1.3 whatever the program's.
  window.title = std::string("Brontel 1.3 | QK | 09.2013 | ").append(kWebAddress);
  window.place = {417, 304, 580, 349};
  // Source and target offer the same two kinds, so each caption is built once and used in both
  // groups.
  const std::string binaryKind = binaryKindCaption();
  const std::string cKind(kCKindCaption);
  // Group boxes first: the controls inside them lie above them.
  add(window, ControlId::GroupBox1, "GroupBox1", K::GroupBox, "Source-File", {16, 16, 249, 329});
  add(window, ControlId::GroupBox2, "GroupBox2", K::GroupBox, "Target-File", {272, 16, 305, 329});
  // The design's tab order: the source kind, Open and Convert, the preview, Save, the listing,
  // Name. The target kind follows the source kind and takes no focus.
  using A = ControlAction;
  ControlDescription& sourceBinary = add(window, ControlId::QRB_Hex, "QRB_Hex", K::RadioButton,
                                         binaryKind, {16, 48, 209, 17}, "GroupBox1", 0);
  // The window starts out converting binary to C, so this button and ZRB_Header in the other group
  // are the two that start checked.
  sourceBinary.checked = true;
  sourceBinary.action = A::BinarySource;
  add(window, ControlId::QRB_Header, "QRB_Header", K::RadioButton, cKind, {16, 72, 113, 17},
      "GroupBox1", 1)
      .action = A::CSource;
  add(window, ControlId::Btn_Open, "Btn_Open", K::PushButton, "Open and\nConvert",
      {16, 288, 89, 33}, "GroupBox1", 2)
      .action = A::OpenAndConvert;
  add(window, ControlId::RQuelle, "RQuelle", K::Preview, "", {16, 120, 217, 161}, "GroupBox1", 3)
      .font = ControlFont::Preview;
  add(window, ControlId::ZRB_Hex, "ZRB_Hex", K::RadioButton, binaryKind, {16, 48, 201, 17},
      "GroupBox2")
      .enabled = false;
  ControlDescription& targetC = add(window, ControlId::ZRB_Header, "ZRB_Header", K::RadioButton,
                                    cKind, {16, 72, 113, 17}, "GroupBox2");
  targetC.checked = true;
  targetC.enabled = false;
  add(window, ControlId::Btn_Save, "Btn_Save", K::PushButton, "Save", {16, 288, 75, 33},
      "GroupBox2", 4)
      .action = A::Save;
  add(window, ControlId::LZiel, "LZiel", K::Listing, "", {16, 120, 273, 161}, "GroupBox2", 5);
  add(window, ControlId::ZName, "ZName", K::Edit, WindowDescription::initialName(),
      {112, 96, 177, 21}, "GroupBox2", 6);
  // The bar shows no caption; a screen reader speaks it with the bar's value.
  add(window, ControlId::PB1, "PB1", K::ProgressBar, "Progress", {128, 296, 102, 17}, "GroupBox1");
  add(window, ControlId::Label1, "Label1", K::Label, "Preview (100 Bytes)", {16, 104, 94, 13},
      "GroupBox1")
      .labels = "RQuelle";
  add(window, ControlId::Label2, "Label2", K::Label, "Name", {72, 104, 28, 13}, "GroupBox2")
      .labels = "ZName";
  add(window, ControlId::BtnHelp, "BtnHelp", K::SpeedButton, "Help", {216, 10, 81, 33}, "GroupBox2")
      .action = A::Help;
  // This runs after the last add() so that it reaches every radio button and label; one added
  // below it would keep its designed width.
  for (ControlDescription& control : window.controls)
    control.growsToText = control.kind == K::RadioButton || control.kind == K::Label;
  return window;
}

WindowDescription makeHelpDialog() {
  using K = ControlKind;
  WindowDescription dialog;
  dialog.name = "OKBottomDlg";
  dialog.title = "Brontel - Help";
  dialog.place = {0, 0, 313, 214};
  dialog.centred = true;
  // The bevel comes before the list because the two overlap: the list lies inside it with 8 pixels
  // to spare on each side, and a control made later is stacked above its earlier siblings.
  add(dialog, ControlId::Bevel1, "Bevel1", K::Bevel, "", {8, 8, 297, 161});
  ControlDescription& ok =
      add(dialog, ControlId::OKBtn, "OKBtn", K::PushButton, "OK", {79, 180, 75, 25}, "", 0);
  ok.isDefault = true;
  ok.role = ButtonRole::Accept;
  add(dialog, ControlId::CancelBtn, "CancelBtn", K::PushButton, "Abbrechen", {159, 180, 75, 25}, "",
      1)
      .role = ButtonRole::Reject;
  // The lines are copied from kHelpLines, which is itself initialised at program start, so the
  // dialog must first be asked for after static initialisation, not from another file's global
  // constructor.
  add(dialog, ControlId::ListBox1, "ListBox1", K::List, "", {16, 16, 281, 145}, "", 2).items =
      kHelpLines;
  return dialog;
}

}  // namespace

// The language lets only one thread build a local static, and the object lives until the program
// exits. Pointers to its controls and views of their names therefore stay good for the whole run.
const WindowDescription& WindowDescription::mainWindow() {
  static const WindowDescription window = makeMainWindow();
  return window;
}

const WindowDescription& WindowDescription::helpDialog() {
  static const WindowDescription dialog = makeHelpDialog();
  return dialog;
}

// A window without the control throws std::out_of_range instead of returning null, so callers use
// the result directly. The first match wins, so an id must occur once in a window.
const ControlDescription& WindowDescription::control(ControlId wanted) const {
  for (const ControlDescription& control : controls) {
    if (control.id == wanted) return control;
  }
  throw std::out_of_range("a control that " + std::string(name) + " does not have");
}

// The match is exact and case-sensitive. It resolves the links between controls, such as a group
// name. No control has an empty name, so callers test for an empty group before asking here.
const ControlDescription& WindowDescription::control(std::string_view wanted) const {
  for (const ControlDescription& control : controls) {
    if (control.name == wanted) return control;
  }
  throw std::out_of_range("no control " + std::string(wanted));
}

const std::vector<MenuItem>& WindowDescription::listingMenu() {
  // The letters must be upper case, because listingCommandForKey() raises the typed letter before
  // it compares.
  static const std::vector<MenuItem> menu = {
      {"&Copy", "Ctrl+C", 'C', ListingCommand::Copy},
      {"Select &All", "Ctrl+A", 'A', ListingCommand::SelectAll}};
  return menu;
}

std::optional<ListingCommand> WindowDescription::listingCommandForKey(char letter) {
  // Only a to z are folded, without regard to the locale: 'c' becomes 'C' and finds Copy. Other
  // characters pass unchanged and find no entry.
  const char upper =
      letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (const MenuItem& item : listingMenu())
    if (item.letter == upper) return item.command;
  return std::nullopt;
}

const ControlDescription& WindowDescription::widestCaption() {
  // The control is looked up by its name, so renaming QRB_Hex in makeMainWindow() alone would make
  // this throw at run time. ZRB_Hex carries the same text.
  return mainWindow().control("QRB_Hex");
}

std::string WindowDescription::spokenName(const ControlDescription& of) const {
  // Each rule below overrides the ones before it, so their order matters. LZiel starts with an
  // empty caption and ends as "Target-File", the caption of its group box.
  std::string_view name = of.caption;
  // ZName begins with the array name as its caption and takes "Name" from Label2 here. Controls
  // that leave labels empty match nothing, since every control has a name.
  for (const ControlDescription& label : controls)
    if (label.labels == of.name) name = label.caption;
  if (of.kind == ControlKind::Listing && !of.group.empty()) name = control(of.group).caption;
  // The help's list and the bevel around it are the dialog's text.
  if (of.kind == ControlKind::List || of.kind == ControlKind::Bevel) name = title;
  // A caption drawn on two lines is spoken as one: "Open and Convert".
  std::string spoken(name);
  for (char& c : spoken)
    if (c == '\n') c = ' ';
  return spoken;
}

const ControlDescription& WindowDescription::only(ControlKind kind) const {
  const ControlDescription* found = nullptr;
  for (const ControlDescription& control : controls) {
    if (control.kind != kind) continue;
    // The loop goes on past the first match just to notice a second one. Asking the main window
    // for its radio button throws here, while a kind it lacks throws std::out_of_range below.
    if (found) throw std::logic_error("several controls of one kind in " + std::string(name));
    found = &control;
  }
  if (!found) throw std::out_of_range("no control of that kind in " + std::string(name));
  return *found;
}

Rect WindowDescription::placeInWindow(const ControlDescription& of) const {
  Rect place = of.place;
  // One level is enough, because the group boxes lie directly in the window. Btn_Save at 16, 288
  // in GroupBox2 at 272, 16 comes out at 288, 304 with its size unchanged.
  if (!of.group.empty()) {
    const Rect group = control(of.group).place;
    place.left += group.left;
    place.top += group.top;
  }
  return place;
}

std::vector<const ControlDescription*> WindowDescription::tabOrder() const {
  std::vector<const ControlDescription*> order;
  for (const ControlDescription& control : controls) {
    if (control.tabPosition < 0) continue;
    // The vector grows to reach the position, so controls may be described in another order than
    // Tab walks them. In the help dialog the result is OKBtn, CancelBtn, ListBox1.
    if (order.size() <= static_cast<std::size_t>(control.tabPosition))
      order.resize(static_cast<std::size_t>(control.tabPosition) + 1);
    order[static_cast<std::size_t>(control.tabPosition)] = &control;
  }
  return order;
}

std::vector<FileFilter> WindowDescription::binaryFilters() {
  std::vector<FileFilter> filters;
  // One filter is made for each row of the table, in its order, so a filter's index is also the
  // index of its extension. The extension brings its own dot: "*" and ".bmp" make "*.bmp".
  for (const KnownExtension& known : knownExtensions()) {
    std::string pattern = "*";
    pattern.append(known.extension);
    std::string label(known.filterLabel);
    label.append(" (").append(pattern).append(")");
    filters.push_back({label, pattern});
  }
  // What matches any file depends on the platform, so the pattern comes from its path rules. The
  // entry goes last to keep the indexes of the known kinds.
  const std::string any(PathRules::native().anyFilePattern());
  filters.push_back({"ANY-File (" + any + ")", any});
  return filters;
}

std::vector<FileFilter> WindowDescription::cFilters() { return {{"C-File (*.c)", "*.c"}}; }

std::string WindowDescription::binaryExtension() {
  // The first row of the table decides the default extension, so reordering the table changes it.
  // The table must not be empty, and substr(1) drops the dot.
  return std::string(knownExtensions().front().extension.substr(1));  // "bmp"
}

std::string WindowDescription::cExtension() { return "c"; }

std::string WindowDescription::initialName() { return std::string(kDefaultArrayName); }

std::string WindowDescription::errorBoxTitle() { return "Brontel"; }

const FontDescription& WindowDescription::font(ControlFont which) {
  // MS Sans Serif 8 pt and Terminal, as designed, or the nearest families of the same width.
  static const FontDescription form{
      {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "Helvetica"}, 11};
  static const FontDescription preview{{"Terminal"}, 11, true};
  // Both fonts are static, so the returned reference stays valid. The trailing true above is
  // fixedPitch, which the form font leaves off.
  return which == ControlFont::Preview ? preview : form;
}

}  // namespace brontel
