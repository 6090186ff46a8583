#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "Contact.h"
#include "FormLogic.h"
#include "Messages.h"
#include "TempDir.h"
#include "TestSinks.h"

namespace brontel {
namespace {

using testing::readFile;
using testing::TempDir;

// A front-end without a toolkit: answers the dialogs from a script and records what it was told.
class FakeView : public FormView {
 public:
  struct Showing {
    FileDialogKind kind;
    FileDialogRequest request;
  };

  LineSink& preview() override { return previewLines; }
  ProgressSink& progress() override { return bar; }
  void setListingVisible(bool visible) override { listingVisible = visible; }
  void listingWillChange() override { ++changesBegun; }
  void listingChanged() override { ++changesEnded; }
  std::string nameText() override { return name; }
  void showSourceKind(bool binary) override { shownBinary = binary; }
  std::optional<FileDialogAnswer> runFileDialog(FileDialogKind kind,
                                                const FileDialogRequest& request) override {
    showings.push_back({kind, request});
    if (answers.empty()) return {};
    FileDialogAnswer answer = answers.front();
    answers.pop_front();
    if (answer.path.empty()) return {};
    return answer;
  }
  void showHelp() override { ++helpShown; }
  void showError(const std::string& message) override { errors.push_back(message); }
  void setBusy(bool busy) override { busyNow = busy; }

  testing::MemoryLines previewLines;
  testing::RecordingProgress bar;
  bool listingVisible = true;
  int changesBegun = 0, changesEnded = 0;
  std::string name = "File1";
  std::optional<bool> shownBinary;
  std::deque<FileDialogAnswer> answers;  // an empty path cancels
  std::vector<Showing> showings;
  int helpShown = 0;
  std::vector<std::string> errors;
  bool busyNow = false;
};

std::string twentyBytes() {
  std::string bytes;
  for (int i = 0; i < 20; ++i) bytes += static_cast<char>(i * 13);
  return bytes;
}

class FormLogicTest : public ::testing::Test {
 protected:
  FakeView view;
  FormLogic logic{view};
  TempDir dir;
};

TEST_F(FormLogicTest, TextsComeFromTheTables) {
  EXPECT_EQ(FormLogic::caption(), "Brontel 1.3 | QK | 09.2013 | " + std::string(kWebAddress));
  EXPECT_EQ(FormLogic::binaryKindCaption(), "Hex-File (*.bmp | *.jpg | *.wav | *.mp3)");
  EXPECT_EQ(FormLogic::cKindCaption(), "C-File (Ascii)");
  EXPECT_EQ(FormLogic::initialName(), "File1");
  const std::vector<FileFilter> binary = FormLogic::binaryFilters();
  ASSERT_EQ(binary.size(), 5u);
  EXPECT_EQ(binary[0], (FileFilter{"BMP-File (*.bmp)", "*.bmp"}));
  EXPECT_EQ(binary[3], (FileFilter{"MP3-File (*.mp3)", "*.mp3"}));
#ifdef _WIN32
  EXPECT_EQ(binary[4], (FileFilter{"ANY-File (*.*)", "*.*"}));
#else
  EXPECT_EQ(binary[4], (FileFilter{"ANY-File (*)", "*"}));
#endif
  EXPECT_EQ(FormLogic::cFilters(), (std::vector<FileFilter>{{"C-File (*.c)", "*.c"}}));
  EXPECT_EQ(FormLogic::helpLines().size(), 57u);
}

TEST_F(FormLogicTest, OpenConvertsAndSaveWritesTheCTextWithTheKindsDialogs) {
  const std::string wav = dir.write("sound.wav", twentyBytes());
  view.answers = {{wav, 0}, {dir.file("sound.c"), 0}};
  logic.Btn_OpenClick();
  ASSERT_EQ(view.showings.size(), 1u);
  EXPECT_EQ(view.showings[0].kind, FileDialogKind::Open);
  EXPECT_EQ(view.showings[0].request.filters, FormLogic::binaryFilters());
  EXPECT_EQ(view.showings[0].request.defaultExtension, "bmp");
  EXPECT_EQ(logic.listing().size(), 32u);
  EXPECT_EQ(logic.listing().line(16), "// Source-File : sound.wav");
  EXPECT_EQ(view.previewLines.lines.size(), 20u);
  EXPECT_EQ(view.bar.pos, 2);
  // One announced change for the whole pass, shown again at its end.
  EXPECT_EQ(view.changesBegun, view.changesEnded);
  EXPECT_TRUE(view.listingVisible);
  EXPECT_FALSE(view.busyNow);

  logic.Btn_SaveClick();
  EXPECT_EQ(view.showings[1].kind, FileDialogKind::Save);
  EXPECT_EQ(view.showings[1].request.filters, FormLogic::cFilters());
  EXPECT_EQ(view.showings[1].request.defaultExtension, "c");
  std::string expected;
  for (std::size_t i = 0; i < logic.listing().size(); ++i)
    expected.append(logic.listing().line(i)).append("\r\n");
  EXPECT_EQ(readFile(dir.file("sound.c")), expected);
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(FormLogicTest, HeldBytesLiveAcrossBinaryPassesAndKindChangesUntilSaved) {
  const std::string c = dir.write("in.c", "{0x41,0x42, 0X4f};");
  const std::string wav = dir.write("sound.wav", twentyBytes());
  logic.QRB_HeaderClick();
  EXPECT_EQ(view.shownBinary, false);
  view.answers = {{c, 0}};
  logic.Btn_OpenClick();
  EXPECT_EQ(view.showings.back().request.filters, FormLogic::cFilters());
  EXPECT_EQ(view.showings.back().request.defaultExtension, "c");
  EXPECT_EQ(logic.heldBytes().count(), 3u);

  logic.QRB_HexClick();
  EXPECT_EQ(view.shownBinary, true);
  view.answers = {{wav, 0}};
  logic.Btn_OpenClick();
  EXPECT_EQ(logic.listing().size(), 32u);
  EXPECT_EQ(logic.heldBytes().count(), 3u);  // a binary pass leaves them alone

  // After a binary pass, switching the kind saves the held bytes, not the C text shown.
  logic.QRB_HeaderClick();
  view.answers = {{dir.file("out.bin"), 0}};
  logic.Btn_SaveClick();
  EXPECT_EQ(view.showings.back().request.filters, FormLogic::binaryFilters());
  EXPECT_EQ(view.showings.back().request.defaultExtension, "bmp");
  EXPECT_EQ(readFile(dir.file("out.bin")), "ABO");
  EXPECT_FALSE(logic.heldBytes().present());

  view.answers = {{dir.file("again.bin"), 0}};
  logic.Btn_SaveClick();
  EXPECT_EQ(view.errors, std::vector<std::string>{Messages::nothingToSave()});
  EXPECT_FALSE(std::filesystem::exists(dir.file("again.bin")));
}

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
  const FileDialogRequest memory = logic.openDialog();
  view.answers = {{"", 0}, {"", 0}};
  logic.Btn_OpenClick();
  logic.Btn_SaveClick();
  EXPECT_EQ(logic.listing().size(), 32u);
  EXPECT_EQ(view.previewLines.lines, preview);
  EXPECT_EQ(logic.openDialog().fileName, memory.fileName);
  EXPECT_EQ(logic.openDialog().filterIndex, 2);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"sound.wav"});
}

TEST_F(FormLogicTest, DialogsRememberTheFileAndTheFilterPositionWhileTheListHasIt) {
  const std::string wav = dir.write("sound.wav", twentyBytes());
  view.answers = {{wav, 2}, {wav, 0}};
  logic.Btn_OpenClick();
  logic.Btn_OpenClick();
  EXPECT_EQ(view.showings[1].request.fileName, wav);
  EXPECT_EQ(view.showings[1].request.filterIndex, 2);
  // The C list has one filter only: its first is chosen, and it stays first afterwards.
  logic.QRB_HeaderClick();
  view.answers = {{"", 0}};
  logic.Btn_OpenClick();
  EXPECT_EQ(view.showings[2].request.filterIndex, 0);
  EXPECT_EQ(logic.saveDialog().fileName, "");
}

TEST_F(FormLogicTest, InvalidNameShowsTheErrorBoxAndConvertsNothing) {
  const std::string wav = dir.write("sound.wav", twentyBytes());
  for (const char* name :
       {"", "1x", "a b", "x;system()", "int", "a\nb", "uint8_t", "QK_MP3", "main"}) {
    SCOPED_TRACE(name);
    view.name = name;
    view.errors.clear();
    view.answers = {{wav, 0}};
    logic.Btn_OpenClick();
    EXPECT_EQ(view.errors, std::vector<std::string>{Messages::invalidArrayName(name)});
    EXPECT_TRUE(logic.listing().empty());
    EXPECT_TRUE(view.previewLines.lines.empty());
  }
  // The C source kind does not use the name.
  logic.QRB_HeaderClick();
  logic.convertFile(dir.write("in.c", "0x41"));
  EXPECT_EQ(logic.heldBytes().count(), 1u);
}

TEST_F(FormLogicTest, UnreadableFileShowsTheOpenMessage) {
  logic.convertFile(dir.file("missing.bmp"));
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_EQ(view.errors[0].rfind("Datei " + dir.file("missing.bmp") + " kann nicht geöffnet", 0),
            0u);
  EXPECT_FALSE(view.busyNow);
}

TEST_F(FormLogicTest, HelpButtonShowsTheHelp) {
  logic.BtnHelpClick();
  EXPECT_EQ(view.helpShown, 1);
}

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
