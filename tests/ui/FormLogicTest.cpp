/*
 * Drives FormLogic's handlers with a scripted FormView in place of a window, then checks what
 * reached the view, the listing, the held bytes and the files on disk. A test queues dialog
 * answers in the view, calls a handler, and reads back the recorded requests, errors, focus moves
 * and control states. A binary source fills the listing, which Save writes as C text; a C source
 * fills the held bytes, which Save writes as a binary file. Both stores outlive a single call, so
 * the order of the calls within a test matters. The last tests cover functions that need no view:
 * window and dialog placement, the start argument and dropped items.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>

#include "Contact.h"
#include "FormLogic.h"
#include "Messages.h"
#include "SoundWavText.h"
#include "TempDir.h"
#include "TestSinks.h"

namespace brontel {
namespace {

using testing::readFile;
using testing::TempDir;

// A front-end without a toolkit: answers the dialogs from a script and records what it was told.
class FakeView : public FormView {
 public:
  // One call of runFileDialog with the arguments it was given. Cancelled and failing dialogs are
  // recorded too, so the number of showings counts every dialog that FormLogic asked for.
  struct Showing {
    FileDialogKind kind;
    FileDialogRequest request;
  };

  LineSink& preview() override { return previewLines; }
  ProgressSink& progress() override { return bar; }
  void setListingVisible(bool visible) override { listingVisible = visible; }
  void listingChanged() override { ++changesEnded; }
  // Runs are half-open, so a run's size is its end less its begin: {row, row + 2} and {0, 1}
  // together count 3 lines.
  std::size_t selectedLineCount() override {
    std::size_t count = 0;
    for (const LineRange& run : selection) count += run.size();
    return count;
  }
  std::vector<LineRange> selectedLines() override { return selection; }
  void selectAllLines() override { ++allSelected; }
  void setClipboardText(const std::string& text) override { clipboard = text; }
  // CR LF on every host, so the expected clipboard text does not depend on where the tests run.
  std::string_view clipboardLineEnd() const override { return "\r\n"; }
  // Kept by the design's names, which the tests read best.
  static std::string nameOf(ControlId control) {
    // Looks the control up in the main window's description, so it serves only controls that the
    // description holds.
    return std::string(WindowDescription::mainWindow().control(control).name);
  }
  void setChecked(ControlId control, bool on) override {
    // A window that could not build a control fails on it as both front-ends do.
    if (control == missing) throw std::out_of_range("no control " + nameOf(control));
    // Reached only when the control exists: a missing one has thrown above and leaves no entry in
    // the map.
    checked[nameOf(control)] = on;
  }
  void setEnabled(ControlId control, bool on) override { enabled[nameOf(control)] = on; }
  std::string text(ControlId control) override {
    return control == ControlId::ZName ? name : std::string();
  }
  // Answers one dialog from the front of the queue. An empty queue cancels, so a test that only
  // wants to see the request needs no answer.
  std::optional<FileDialogAnswer> runFileDialog(FileDialogKind kind,
                                                const FileDialogRequest& request) override {
    // Recorded before anything can throw or cancel, and before the answer is read, so a request
    // shows what FormLogic remembered from earlier dialogs and not the present choice.
    showings.push_back({kind, request});
    if (outOfMemory) throw std::bad_alloc();
    if (answers.empty()) return {};
    FileDialogAnswer answer = answers.front();
    // A cancelling answer is taken off the queue as well; otherwise the next dialog would be
    // cancelled by it again.
    answers.pop_front();
    if (answer.path.empty()) return {};
    return answer;
  }
  void showHelp() override { ++helpShown; }
  void showError(const std::string& message) override { errors.push_back(message); }
  void setBusy(bool busy) override { busyNow = busy; }
  // Turns the name in focus back into an id. An empty name or one that is not in the main window
  // gives None, which stands for no focus.
  ControlId focusedControl() override {
    for (const ControlDescription& control : WindowDescription::mainWindow().controls)
      if (control.name == focus) return control.id;
    return ControlId::None;
  }
  void focusControl(ControlId control) override {
    focus = nameOf(control);
    focusHistory.push_back(focus);
  }

  testing::MemoryLines previewLines;
  testing::RecordingProgress bar;
  bool listingVisible = true;
  int changesEnded = 0;
  std::vector<LineRange> selection;
  int allSelected = 0;
  // Empty until the first write, which tells a clipboard left alone from one that was given an
  // empty text.
  std::optional<std::string> clipboard;
  std::string name = "File1";
  // Holds only the controls that were set, so comparing the whole map also proves that no other
  // control was touched.
  std::map<std::string, bool> checked;
  std::map<std::string, bool> enabled;
  std::deque<FileDialogAnswer> answers;  // an empty path cancels
  bool outOfMemory = false;              // the dialog runs out of memory
  std::vector<Showing> showings;
  int helpShown = 0;
  std::vector<std::string> errors;
  ControlId missing = ControlId::None;
  bool busyNow = false;
  // Tests set this directly to place the focus. Only focusControl adds to focusHistory, so the
  // history holds FormLogic's moves and not the test's own.
  std::string focus;
  std::vector<std::string> focusHistory;
};

std::string twentyBytes() {
  std::string bytes;
  // The values run from 0 to 19 * 13 = 247, so none wraps and all 20 differ. The first is a zero
  // byte, which the string keeps as data.
  for (int i = 0; i < 20; ++i) bytes += static_cast<char>(i * 13);
  return bytes;
}

class FormLogicTest : public ::testing::Test {
 protected:
  FakeView view;
  // Built from the view, which must therefore be declared before it. Tests change the view
  // afterwards, and FormLogic sees the changes at its next call.
  FormLogic logic{view};
  TempDir dir;
};

// Each control's description names its handler; controls without one do nothing.
TEST_F(FormLogicTest, ActivatingAControlRunsTheHandlerItsDescriptionNames) {
  logic.activate(ControlId::BtnHelp);
  EXPECT_EQ(view.helpShown, 1);
  // No answer is queued, so the dialog is cancelled as soon as it is recorded; the recorded
  // request is enough to show which handler ran.
  logic.activate(ControlId::Btn_Open);
  ASSERT_EQ(view.showings.size(), 1u);
  EXPECT_EQ(view.showings[0].kind, FileDialogKind::Open);
  logic.activate(ControlId::Btn_Save);
  ASSERT_EQ(view.showings.size(), 2u);
  EXPECT_EQ(view.showings[1].kind, FileDialogKind::Save);
  for (const ControlId inert : {ControlId::Label1, ControlId::GroupBox2, ControlId::ZRB_Hex,
                                ControlId::LZiel, ControlId::ZName})
    logic.activate(inert);
  EXPECT_EQ(view.helpShown, 1);
  EXPECT_EQ(view.showings.size(), 2u);
  // ZRB_Hex was among the inert controls: activating a target control checks nothing, as the
  // target changes only along with the source kind.
  EXPECT_TRUE(view.checked.empty());
}

TEST_F(FormLogicTest, TheHelpKeyShowsHelpAndGivesTheFocusBack) {
  view.focus = "ZName";
  logic.helpKeyPressed();
  EXPECT_EQ(view.helpShown, 1);
  EXPECT_EQ(view.focus, "ZName");
}

// Copy takes the selected runs as they lie, in order, each line with the platform's line end,
// rows made from the bytes as well as literal lines; nothing selected leaves the clipboard alone.
TEST_F(FormLogicTest, CopyPutsTheSelectedLinesOnTheClipboard) {
  const std::filesystem::path wav = dir.write("sound.wav", twentyBytes());
  view.answers.push_back({wav.string(), 0});
  logic.Btn_OpenClick();
  const Listing& listing = logic.listing();
  ASSERT_GT(listing.size(), 25u);
  // Nothing is selected yet, so this must neither write the clipboard nor show an error.
  logic.listingCommand(ListingCommand::Copy);
  EXPECT_FALSE(view.clipboard);
  EXPECT_FALSE(logic.listingCommandEnabled(ListingCommand::Copy));
  EXPECT_TRUE(logic.listingCommandEnabled(ListingCommand::SelectAll));

  // The first of the twenty bytes is 0, so the first byte row starts with "0x00,". The loop has no
  // bound of its own and relies on that row being there.
  std::size_t row = 0;
  while (listing.line(row).substr(0, 5) != "0x00,") ++row;
  view.selection = {{row, row + 2}, {0, 1}};
  EXPECT_TRUE(logic.listingCommandEnabled(ListingCommand::Copy));
  logic.listingCommand(ListingCommand::Copy);
  const std::string end = "\r\n";  // as the view asks
  ASSERT_TRUE(view.clipboard);
  // The two byte rows of the golden text, then the first line.
  const std::string golden(testing::kGoldenSoundC);
  const std::size_t rows = golden.find("\n0x") + 1, rowsEnd = golden.find("\n};", rows);
  std::string expected = golden.substr(rows, rowsEnd - rows) + "\n" + std::string(listing.line(0));
  EXPECT_EQ(*view.clipboard, testing::withLineEnds(expected) + end);
  EXPECT_TRUE(view.errors.empty());

  // Selecting is left to the view. The fake only counts the request and keeps its selection as it
  // was.
  logic.listingCommand(ListingCommand::SelectAll);
  EXPECT_EQ(view.allSelected, 1);
}

// Above the limit nothing is copied and the box points to Save; at the limit it copies.
TEST_F(FormLogicTest, CopyOfTooManyLinesSaysSoAndPointsToSave) {
  const std::size_t limit = FormLogic::kCopyLimit;
  // At 16 bytes to a row this gives as many byte rows as the limit, and the text lines around them
  // take the listing past limit + 1, so both selections below lie inside it.
  const std::filesystem::path big = dir.write("big.bin", std::string(limit * 16, 'x'));
  view.answers.push_back({big.string(), 0});
  logic.Btn_OpenClick();
  ASSERT_GT(logic.listing().size(), limit + 1);

  view.selection = {{0, limit + 1}};
  view.focus = "LZiel";
  logic.listingCommand(ListingCommand::Copy);
  EXPECT_FALSE(view.clipboard);
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_EQ(view.errors[0], "Die Auswahl ist zu groß zum Kopieren: " + std::to_string(limit + 1) +
                                " Zeilen, höchstens " + std::to_string(limit) +
                                ". Mit [Save] als C-File speichern.");
  EXPECT_EQ(view.focus, "LZiel");

  // The same end but a start one line later: exactly the limit, the largest selection that is
  // still copied.
  view.selection = {{1, limit + 1}};
  logic.listingCommand(ListingCommand::Copy);
  ASSERT_TRUE(view.clipboard);
  // Still the one error of the refused copy above; this copy added none.
  EXPECT_EQ(view.errors.size(), 1u);
  // Each copied line, the last one included, ends in CR LF, so the line feeds count the lines.
  EXPECT_EQ(std::count(view.clipboard->begin(), view.clipboard->end(), '\n'),
            static_cast<std::ptrdiff_t>(limit));
}

TEST_F(FormLogicTest, TextsComeFromTheDescription) {
  const WindowDescription& form = WindowDescription::mainWindow();
  EXPECT_EQ(form.title, "Brontel 1.3 | QK | 09.2013 | " + std::string(kWebAddress));
  EXPECT_EQ(form.control("QRB_Hex").caption, "Hex-File (*.bmp | *.jpg | *.wav | *.mp3)");
  EXPECT_EQ(form.control("ZRB_Header").caption, "C-File (Ascii)");
  EXPECT_EQ(form.control("ZName").caption, "File1");
  EXPECT_EQ(form.control("Btn_Open").caption, "Open and\nConvert");
  const std::vector<FileFilter> binary = WindowDescription::binaryFilters();
  // An assertion that stops the test, because the checks below index up to element 4.
  ASSERT_EQ(binary.size(), 5u);
  EXPECT_EQ(binary[0], (FileFilter{"BMP-File (*.bmp)", "*.bmp"}));
  EXPECT_EQ(binary[3], (FileFilter{"MP3-File (*.mp3)", "*.mp3"}));
#ifdef _WIN32
  // On Windows *.* matches names without a dot as well; elsewhere only a bare * matches every
  // name.
  EXPECT_EQ(binary[4], (FileFilter{"ANY-File (*.*)", "*.*"}));
#else
  EXPECT_EQ(binary[4], (FileFilter{"ANY-File (*)", "*"}));
#endif
  EXPECT_EQ(WindowDescription::cFilters(), (std::vector<FileFilter>{{"C-File (*.c)", "*.c"}}));
  const WindowDescription& help = WindowDescription::helpDialog();
  EXPECT_EQ(help.title, "Brontel - Help");
  EXPECT_EQ(help.control("ListBox1").items.size(), 57u);
  EXPECT_EQ(help.control("ListBox1").items[13], "Anleitung-1 (HEX-File -> C-File) :");
}

TEST_F(FormLogicTest, OpenConvertsAndSaveWritesTheCTextWithTheKindsDialogs) {
  const std::string wav = dir.write("sound.wav", twentyBytes());
  // Answers are used in order: the first goes to the Open dialog, the second to the Save dialog.
  view.answers = {{wav, 0}, {dir.file("sound.c"), 0}};
  logic.Btn_OpenClick();
  ASSERT_EQ(view.showings.size(), 1u);
  EXPECT_EQ(view.showings[0].kind, FileDialogKind::Open);
  EXPECT_EQ(view.showings[0].request.filters, WindowDescription::binaryFilters());
  EXPECT_EQ(view.showings[0].request.defaultExtension, "bmp");
  EXPECT_EQ(logic.listing().size(), 32u);
  EXPECT_EQ(logic.listing().line(16), "// Source-File : sound.wav");
  // The preview gets only part of the text, 20 of the listing's 32 lines, so Save cannot be served
  // from the preview.
  EXPECT_EQ(view.previewLines.lines.size(), 20u);
  EXPECT_EQ(view.bar.pos, 2);
  // The view hears of the pass as a whole, not of each of its lines.
  EXPECT_GE(view.changesEnded, 1);
  EXPECT_LE(view.changesEnded, 2);
  EXPECT_TRUE(view.listingVisible);
  EXPECT_FALSE(view.busyNow);

  logic.Btn_SaveClick();
  EXPECT_EQ(view.showings[1].kind, FileDialogKind::Save);
  EXPECT_EQ(view.showings[1].request.filters, WindowDescription::cFilters());
  EXPECT_EQ(view.showings[1].request.defaultExtension, "c");
  EXPECT_EQ(readFile(dir.file("sound.c")), testing::soundWavText());
  EXPECT_TRUE(view.errors.empty());
}

// A control that the window lacks ends the handler in the error box, never the program.
TEST_F(FormLogicTest, AMissingControlShowsTheErrorBox) {
  // Choosing the C source also moves the target to ZRB_Hex, so activating QRB_Header reaches this
  // control and setChecked throws. The exception's own text is what the box must show.
  view.missing = ControlId::ZRB_Hex;
  logic.activate(ControlId::QRB_Header);
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_EQ(view.errors[0], "no control ZRB_Hex");
}

TEST_F(FormLogicTest, HeldBytesLiveAcrossBinaryPassesAndKindChangesUntilSaved) {
  // Three literals with mixed spacing and letter case: 0x41, 0x42 and 0X4f are the bytes of "ABO",
  // which the saved file is compared with further down.
  const std::string c = dir.write("in.c", "{0x41,0x42, 0X4f};");
  const std::string wav = dir.write("sound.wav", twentyBytes());
  logic.activate(ControlId::QRB_Header);
  // The target follows the source, and a C source takes no Name.
  EXPECT_EQ(
      view.checked,
      (std::map<std::string, bool>{
          {"QRB_Hex", false}, {"QRB_Header", true}, {"ZRB_Header", false}, {"ZRB_Hex", true}}));
  EXPECT_EQ(view.enabled, (std::map<std::string, bool>{{"ZName", false}}));
  view.answers = {{c, 0}};
  logic.Btn_OpenClick();
  EXPECT_EQ(view.showings.back().request.filters, WindowDescription::cFilters());
  EXPECT_EQ(view.showings.back().request.defaultExtension, "c");
  EXPECT_EQ(logic.heldBytes().count(), 3u);

  logic.activate(ControlId::QRB_Hex);
  EXPECT_EQ(
      view.checked,
      (std::map<std::string, bool>{
          {"QRB_Hex", true}, {"QRB_Header", false}, {"ZRB_Header", true}, {"ZRB_Hex", false}}));
  EXPECT_EQ(view.enabled, (std::map<std::string, bool>{{"ZName", true}}));
  view.answers = {{wav, 0}};
  logic.Btn_OpenClick();
  EXPECT_EQ(logic.listing().size(), 32u);
  EXPECT_EQ(logic.heldBytes().count(), 3u);  // a binary pass leaves them alone

  // After a binary pass, switching the kind saves the held bytes, not the C text shown.
  logic.QRB_HeaderClick();
  view.answers = {{dir.file("out.bin"), 0}};
  logic.Btn_SaveClick();
  EXPECT_EQ(view.showings.back().request.filters, WindowDescription::binaryFilters());
  EXPECT_EQ(view.showings.back().request.defaultExtension, "bmp");
  EXPECT_EQ(readFile(dir.file("out.bin")), "ABO");
  // Saving uses the held bytes up, which is why the second Save below has nothing to write.
  EXPECT_FALSE(logic.heldBytes().present());

  // Nothing to save is told before the Save dialog.
  const std::size_t dialogs = view.showings.size();
  // This answer must stay unused. If the dialog were shown all the same, the file would be written
  // and the last check would find it.
  view.answers = {{dir.file("again.bin"), 0}};
  logic.Btn_SaveClick();
  EXPECT_EQ(view.errors,
            std::vector<std::string>{"Keine Bytes zum Speichern: zuerst ein C-File konvertieren."});
  EXPECT_EQ(view.showings.size(), dialogs);
  EXPECT_FALSE(std::filesystem::exists(dir.file("again.bin")));
}

// The two targets differ when nothing has been converted: the C target saves the empty listing as
// an empty file, while the binary target refuses with an error.
TEST_F(FormLogicTest, SavesBeforeAnyConversion) {
  view.answers = {{dir.file("empty.c"), 0}};
  logic.Btn_SaveClick();
  EXPECT_EQ(readFile(dir.file("empty.c")), "");
  logic.QRB_HeaderClick();
  view.answers = {{dir.file("none.bin"), 0}};
  logic.Btn_SaveClick();
  EXPECT_EQ(view.errors, std::vector<std::string>{Messages::nothingToSave()});
}

TEST_F(FormLogicTest, CancelledDialogsChangeNothing) {
  const std::string wav = dir.write("sound.wav", twentyBytes());
  view.answers = {{wav, 2}};
  logic.Btn_OpenClick();
  const std::vector<std::string> preview = view.previewLines.lines;
  // A copy of the dialog's memory, taken before the cancelled dialogs so that it can be compared
  // with what they leave behind.
  const FileDialogRequest memory = logic.openDialog();
  // One cancelling answer for each of the two dialogs that follow.
  view.answers = {{"", 0}, {"", 0}};
  logic.Btn_OpenClick();
  logic.Btn_SaveClick();
  EXPECT_EQ(logic.listing().size(), 32u);
  EXPECT_EQ(view.previewLines.lines, preview);
  EXPECT_EQ(logic.openDialog().fileName, memory.fileName);
  EXPECT_EQ(logic.openDialog().filterIndex, 2);
  // The source is still the only entry in the folder, so the cancelled Save created no file.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"sound.wav"});
}

TEST_F(FormLogicTest, DialogsRememberTheFileAndTheFilterPositionWhileTheListHasIt) {
  const std::string wav = dir.write("sound.wav", twentyBytes());
  view.answers = {{wav, 2}, {wav, 0}};
  logic.Btn_OpenClick();
  logic.Btn_OpenClick();
  // The second request was recorded before its own answer was read, so it shows the path and
  // filter position 2 left by the first answer.
  EXPECT_EQ(view.showings[1].request.fileName, wav);
  EXPECT_EQ(view.showings[1].request.filterIndex, 2);
  // The C list has one filter only: its first is chosen, and it stays first afterwards.
  logic.QRB_HeaderClick();
  view.answers = {{"", 0}};
  logic.Btn_OpenClick();
  EXPECT_EQ(view.showings[2].request.filterIndex, 0);
  // Open and Save remember separately: two opened files leave the Save dialog without a name.
  EXPECT_EQ(logic.saveDialog().fileName, "");
}

// The error box's words, as the window shows them.
TEST(FormLogicTexts, TheInvalidNameBoxSaysWhatANameMayBe) {
  EXPECT_EQ(Messages::invalidArrayName("1x"),
            "Der Name \"1x\" ist kein gültiger C-Bezeichner: erlaubt sind Buchstaben, Ziffern "
            "und _, keine Ziffer am Anfang, kein C-Schlüsselwort und kein Name, den der C-Text "
            "selbst braucht (uint8_t und die anderen Namen aus <stdint.h>, QK_Picture, QK_WAV, "
            "QK_MP3, QK_Unknown, main).");
}

// Memory that runs out is told in the one error box, with the design's words, and the focus
// comes back.
TEST_F(FormLogicTest, OutOfMemoryShowsItsBoxAndKeepsTheFocus) {
  view.focus = "Btn_Open";
  // The dialog throws bad_alloc from inside the handler, which must catch it, show the box and
  // still restore the focus.
  view.outOfMemory = true;
  logic.Btn_OpenClick();
  EXPECT_EQ(view.errors, std::vector<std::string>{"Zu wenig Arbeitsspeicher."});
  EXPECT_EQ(view.focus, "Btn_Open");
  EXPECT_EQ(logic.listing().size(), 0u);
}

TEST_F(FormLogicTest, InvalidNameShowsTheErrorBoxAndConvertsNothing) {
  const std::string wav = dir.write("sound.wav", twentyBytes());
  // The names break different rules: empty, a leading digit, a space, punctuation, a keyword, a
  // line feed, and names that the C text needs itself.
  for (const char* name :
       {"", "1x", "a b", "x;system()", "int", "a\nb", "uint8_t", "QK_MP3", "main"}) {
    SCOPED_TRACE(name);
    view.name = name;
    view.errors.clear();
    // Assigned and not appended, since the answer of the previous round was never used and would
    // otherwise pile up.
    view.answers = {{wav, 0}};
    logic.Btn_OpenClick();
    EXPECT_EQ(view.errors, std::vector<std::string>{Messages::invalidArrayName(name)});
    EXPECT_TRUE(view.showings.empty());  // told before the Open dialog
    EXPECT_TRUE(logic.listing().empty());
    EXPECT_TRUE(view.previewLines.lines.empty());
    // A drop has no dialog, and is refused the same way.
    view.errors.clear();
    logic.convertFile(wav);
    EXPECT_EQ(view.errors, std::vector<std::string>{Messages::invalidArrayName(name)});
  }
  // The C source kind does not use the name.
  logic.QRB_HeaderClick();
  // The name is still "main", the last refused one, yet the conversion runs and holds the one byte
  // 0x41.
  logic.convertFile(dir.write("in.c", "0x41"));
  EXPECT_EQ(logic.heldBytes().count(), 1u);
}

TEST_F(FormLogicTest, UnreadableFileShowsTheOpenMessage) {
  logic.convertFile(dir.file("missing.bmp"));
  ASSERT_EQ(view.errors.size(), 1u);
  // Tests only the start of the message, since rfind from position 0 can match nowhere else; what
  // follows it is left open.
  EXPECT_EQ(view.errors[0].rfind("Datei " + dir.file("missing.bmp") + " kann nicht geöffnet", 0),
            0u);
  // A failed conversion must also end the busy state, or the window would stay blocked.
  EXPECT_FALSE(view.busyNow);
}

TEST_F(FormLogicTest, HelpButtonShowsTheHelp) {
  logic.BtnHelpClick();
  EXPECT_EQ(view.helpShown, 1);
}

TEST_F(FormLogicTest, FocusStartsOnTheCheckedKindAndComesBackAfterEveryDialog) {
  logic.FormCreate();
  EXPECT_EQ(view.focus, "QRB_Hex");
  logic.QRB_HeaderClick();
  EXPECT_EQ(logic.startFocus(), ControlId::QRB_Header);
  // Back to the binary kind, as the cases below open a .wav file.
  logic.QRB_HexClick();

  const std::string wav = dir.write("sound.wav", twentyBytes());
  struct Case {
    const char* name;
    const char* focused;
    std::function<void()> act;
  };
  for (const Case& c : {
           Case{"open dialog", "Btn_Open",
                [&] {
                  view.answers = {{wav, 0}};
                  logic.Btn_OpenClick();
                }},
           Case{"save dialog", "Btn_Save",
                [&] {
                  view.answers = {{""}};
                  logic.Btn_SaveClick();
                }},
           Case{"help", "ZName", [&] { logic.BtnHelpClick(); }},
           Case{"error box", "LZiel", [&] { logic.convertFile(dir.file("missing.bmp")); }},
       }) {
    SCOPED_TRACE(c.name);
    view.focus = c.focused;
    // Drops the moves of earlier steps, so only what this case causes is judged.
    view.focusHistory.clear();
    c.act();
    // The fake's dialogs do not move the focus themselves, so it is the history that shows
    // FormLogic calling focusControl.
    ASSERT_FALSE(view.focusHistory.empty());
    EXPECT_EQ(view.focusHistory.back(), c.focused);
  }

  // Leaving the window and coming back.
  view.focus = "RQuelle";
  logic.windowDeactivated();
  // Stands for the focus being lost while the window is inactive; activation must bring back the
  // control noted at deactivation.
  view.focus = "";
  logic.windowActivated();
  EXPECT_EQ(view.focus, "RQuelle");
}

TEST(FormLogicPlace, TheWindowLiesWhollyInTheWorkArea) {
  const Rect screen{0, 0, 1280, 1024};
  struct Case {
    const char* name;
    Rect window, expected;
  };
  // A window that sticks out is moved back by just enough and keeps its size. At 150 %, 626 + 870
  // = 1496 passes 1280, so x becomes 1280 - 870 = 410, while 456 + 524 = 980 fits and y stays. At
  // 200 % both move: 1280 - 1160 = 120 and 1024 - 698 = 326. One larger than the area starts at
  // the area's top left corner.
  for (const Case& c : {
           Case{"fits", {417, 304, 580, 349}, {417, 304, 580, 349}},
           Case{"150 %", {626, 456, 870, 524}, {410, 456, 870, 524}},
           Case{"200 %", {834, 608, 1160, 698}, {120, 326, 1160, 698}},
           Case{"larger", {834, 608, 1400, 1100}, {0, 0, 1400, 1100}},
           Case{"left of it", {-50, -20, 580, 349}, {0, 0, 580, 349}},
           Case{"second monitor", {1700, 304, 580, 349}, {1700, 304, 580, 349}},
       }) {
    SCOPED_TRACE(c.name);
    // This area begins at x = 1280. The window spans 1700 to 2280 and so lies inside it, though it
    // is wholly outside the first screen.
    const Rect area = std::string(c.name) == "second monitor" ? Rect{1280, 0, 1920, 1080} : screen;
    EXPECT_EQ(FormLogic::placeOnScreen(c.window, area), c.expected);
  }
}

// A centred dialog opens in the middle of its owner's work area, on any monitor; another at its
// designed place.
TEST(FormLogicPlace, ACentredDialogOpensInTheMiddleOfItsOwnersWorkArea) {
  // Half of the space left over is added to the area's own origin: (1280 - 313) / 2 = 483, rounded
  // down, and (984 - 240) / 2 = 372.
  EXPECT_EQ(FormLogic::placeDialog({0, 0, 313, 240}, true, {1920, 40, 1280, 984}),
            (Rect{1920 + 483, 40 + 372, 313, 240}));
  // A monitor left of the main one has a negative origin, and the offset still counts from its
  // left edge: x = -1280 + 483 = -797.
  EXPECT_EQ(FormLogic::placeDialog({0, 0, 313, 240}, true, {-1280, 0, 1280, 1024}),
            (Rect{-1280 + 483, 392, 313, 240}));
  EXPECT_EQ(FormLogic::placeDialog({5, 6, 313, 240}, false, {1920, 40, 1280, 984}),
            (Rect{5, 6, 313, 240}));
}

TEST(FormLogicStart, TheFirstArgumentIsConvertedAsItIs) {
  EXPECT_EQ(FormLogic::fileToOpenAtStart({}), std::nullopt);
  // Arguments after the first are ignored.
  EXPECT_EQ(FormLogic::fileToOpenAtStart({"logo.bmp", "extra"}), "logo.bmp");
  EXPECT_EQ(FormLogic::fileToOpenAtStart({"bad\xFF.bmp"}), "bad\xFF.bmp");  // bytes, not UTF-8
}

// An item carries a path and whether it is local. Nothing in it marks a folder, so the folder case
// passes a real one, which has to be recognised on disk.
TEST(FormLogicDrop, OnlyOneLocalFileThatIsNoFolder) {
  TempDir dir;
  const std::string file = dir.write("a.bmp", "x");
  using Item = FormLogic::DroppedItem;
  struct Case {
    const char* name;
    std::vector<Item> items;
    bool accepted;
  };
  for (const Case& c : {
           Case{"one file", {{file, true}}, true},
           Case{"nothing", {}, false},
           Case{"two files", {{file, true}, {file, true}}, false},
           Case{"remote", {{file, false}}, false},
           Case{"folder", {{dir.path().string(), true}}, false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormLogic::droppableFile(c.items).has_value(), c.accepted);
  }
}

}  // namespace
}  // namespace brontel
