// The windows as designed: places, the tab order, spoken names and the faces the help picture
// needs, which both front-ends draw.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "WindowDescription.h"

namespace brontel {
namespace {

// The help picture keeps a light ground on faces too dark for its black word, in both
// front-ends: by lightness, so that a yellow face counts as light and a navy one as dark.
TEST(WindowDescription, DarkFacesAreThoseBelowHalfLightness) {
  struct Face {
    int red, green, blue;
    bool dark;
  };
  for (const Face& face :
       {Face{0, 0, 0, true}, Face{0x35, 0x35, 0x35, true}, Face{0xF0, 0xF0, 0xF0, false},
        Face{255, 255, 0, false}, Face{0, 0, 0x80, true}, Face{127, 127, 127, true},
        Face{128, 128, 127, false}})
    EXPECT_EQ(WindowDescription::darkFace(face.red, face.green, face.blue), face.dark)
        << face.red << "," << face.green << "," << face.blue;
}

// The design's places: a control inside a group box lies at the group's place plus its own.
TEST(WindowDescription, PlacesAndSizesAreTheDesigns) {
  const WindowDescription& form = WindowDescription::mainWindow();
  EXPECT_EQ(form.place, (Rect{417, 304, 580, 349}));
  EXPECT_EQ(form.placeInWindow(form.control("Btn_Save")), (Rect{288, 304, 75, 33}));
  EXPECT_EQ(form.placeInWindow(form.control("GroupBox2")), (Rect{272, 16, 305, 329}));
  const WindowDescription& help = WindowDescription::helpDialog();
  EXPECT_EQ(help.place.width, 313);
  EXPECT_TRUE(help.centred);
  EXPECT_EQ(help.placeInWindow(help.control("OKBtn")), (Rect{79, 180, 75, 25}));
}

TEST(WindowDescription, TabOrderIsTheDesigns) {
  auto names = [](const WindowDescription& window) {
    std::vector<std::string> list;
    for (const ControlDescription* control : window.tabOrder()) list.emplace_back(control->name);
    return list;
  };
  EXPECT_EQ(names(WindowDescription::mainWindow()),
            (std::vector<std::string>{"QRB_Hex", "QRB_Header", "Btn_Open", "RQuelle", "Btn_Save",
                                      "LZiel", "ZName"}));
  EXPECT_EQ(names(WindowDescription::helpDialog()),
            (std::vector<std::string>{"OKBtn", "CancelBtn", "ListBox1"}));
  EXPECT_TRUE(WindowDescription::helpDialog().control("OKBtn").isDefault);
}

// What a screen reader speaks for each control, in both front-ends.
TEST(WindowDescription, EveryControlHasTheNameAScreenReaderSpeaks) {
  const WindowDescription& form = WindowDescription::mainWindow();
  const std::vector<std::pair<std::string_view, std::string_view>> names = {
      {"RQuelle", "Preview (100 Bytes)"},
      {"ZName", "Name"},
      {"BtnHelp", "Help"},
      {"PB1", "Progress"},
      {"LZiel", "Target-File"},
      {"Btn_Save", "Save"},
      {"QRB_Header", "C-File (Ascii)"},
      {"Btn_Open", "Open and Convert"}};
  for (const auto& [control, name] : names)
    EXPECT_EQ(form.spokenName(form.control(control)), name) << control;
  const WindowDescription& help = WindowDescription::helpDialog();
  EXPECT_EQ(help.spokenName(help.control("ListBox1")), "Brontel - Help");
  EXPECT_EQ(help.spokenName(help.only(ControlKind::Bevel)), "Brontel - Help");
}

// The listing's menu keys: the letter of each entry, in either case, and nothing for others.
TEST(WindowDescription, TheListingsKeysAreItsMenusLetters) {
  EXPECT_EQ(WindowDescription::listingCommandForKey('C'), ListingCommand::Copy);
  EXPECT_EQ(WindowDescription::listingCommandForKey('a'), ListingCommand::SelectAll);
  EXPECT_EQ(WindowDescription::listingCommandForKey('V'), std::nullopt);
  for (const MenuItem& item : WindowDescription::listingMenu())
    EXPECT_EQ(item.keys, std::string("Ctrl+") + item.letter);
}

// The front-ends address controls by handle and find the rest through the description: no
// source under ui/qt or ui/win32 spells a name of the design as a whole identifier or string.
// The form classes (TForm1) and the handlers (Btn_OpenClick) are other identifiers.
TEST(WindowDescription, FrontEndsSpellNoNameOfTheDesign) {
  const std::filesystem::path ui = std::filesystem::path(BRONTEL_SOURCE_DIR) / "ui";
  if (!std::filesystem::exists(ui)) GTEST_SKIP() << "no sources at " << ui;
  std::vector<std::string_view> names{WindowDescription::kOpenDialog,
                                      WindowDescription::kSaveDialog};
  for (const WindowDescription* window :
       {&WindowDescription::mainWindow(), &WindowDescription::helpDialog()}) {
    names.push_back(window->name);
    for (const ControlDescription& control : window->controls) names.push_back(control.name);
  }
  auto identifierChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  };
  int files = 0;
  for (const char* frontEnd : {"qt", "win32"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ui / frontEnd)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      ++files;
      for (std::string_view name : names) {
        for (std::size_t at = source.find(name); at != std::string::npos;
             at = source.find(name, at + 1)) {
          const std::size_t end = at + name.size();
          const bool whole = (at == 0 || !identifierChar(source[at - 1])) &&
                             (end == source.size() || !identifierChar(source[end]));
          EXPECT_FALSE(whole) << entry.path().string() << " spells " << name;
        }
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace brontel
