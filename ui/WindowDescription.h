#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ControlId.h"
#include "FormView.h"
#include "ctext/ByteRowWriter.h"

namespace brontel {

// A place and size in the design's pixels, at 96 pixels per inch.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

enum class ControlKind {
  GroupBox,
  RadioButton,
  PushButton,
  SpeedButton,  // a flat button that shows the help picture
  Preview,      // the rich edit of the first source bytes
  Listing,      // the list box of the converted lines
  Edit,
  Label,
  ProgressBar,
  Bevel,
  List,  // a list box of fixed lines
};

enum class ControlFont { Form, Preview };

// A font of the design: the families to try in order, and its height in pixels at 96 DPI.
struct FontDescription {
  std::vector<std::string_view> families;
  int pixels = 11;
  bool fixedPitch = false;  // where no family is there: any fixed-pitch font, else the system's
};

// What a dialog's push button does besides its click: closes the dialog, as OK or as Cancel.
enum class ButtonRole { None, Accept, Reject };

// Which handler of the window logic a control's activation (a click, Space, Enter) runs.
enum class ControlAction { None, BinarySource, CSource, OpenAndConvert, Save, Help };

// What an entry of the listing's context menu, or its key, does.
enum class ListingCommand { Copy, SelectAll };

// An entry of a context menu: its caption, with & before the letter that chooses it, the keys
// shown beside it, and what it does.
struct MenuItem {
  std::string_view caption;
  std::string_view keys;  // as shown
  char letter;            // the letter that, with the platform's command key, chooses it
  ListingCommand command;
};

// One control of a window, as designed.
struct ControlDescription {
  ControlId id = ControlId::None;
  std::string_view name;
  ControlKind kind = ControlKind::Label;
  std::string caption;
  Rect place;              // inside its group box, or inside the window
  std::string_view group;  // the group box it lies in; empty: the window itself
  int tabPosition = -1;    // its place in the window's tab order; -1: not in it
  bool checked = false;    // radio buttons
  bool enabled = true;
  bool isDefault = false;  // the push button that Enter presses where no other has the focus
  ButtonRole role = ButtonRole::None;
  ControlAction action = ControlAction::None;
  bool growsToText = false;  // a caption that widens where the font is wider than designed
  ControlFont font = ControlFont::Form;
  std::vector<std::string> items;  // List: its lines
  std::string_view labels;         // Label: the control it names, for a screen reader
};

// One window as designed: its title, its client size and place, and every control. Both
// front-ends build their windows by walking this, and nothing of it is written twice.
class WindowDescription {
 public:
  std::string_view name;  // "Form1"
  std::string title;
  Rect place;            // the client area; a dialog's left and top are unused
  bool centred = false;  // a dialog opens in the middle of the screen
  std::vector<ControlDescription> controls;

  // The main window, Form1, and the help dialog, OKBottomDlg.
  static const WindowDescription& mainWindow();
  static const WindowDescription& helpDialog();

  const ControlDescription& control(std::string_view name) const;
  const ControlDescription& control(ControlId id) const;
  // The one control of `kind`, such as the preview or the listing.
  const ControlDescription& only(ControlKind kind) const;
  // Where a control lies in the window's client area, its group's place added.
  Rect placeInWindow(const ControlDescription& control) const;
  // The name a screen reader speaks for a control: the caption of the label that names it; for
  // the help button and the progress bar, which show no text, their captions; for the listing,
  // its group's caption; for a list of fixed lines, the window's title; else its caption.
  std::string spokenName(const ControlDescription& control) const;
  // The controls that Tab walks, in order.
  std::vector<const ControlDescription*> tabOrder() const;

  // The listing's context menu, beyond the design: copying the C text is what users of the
  // window do all day.
  static const std::vector<MenuItem>& listingMenu();
  // The listing's command that the platform's command key (Ctrl; on macOS the Command key) with
  // `letter` chooses, in either case; none for another letter.
  static std::optional<ListingCommand> listingCommandForKey(char letter);

  // The dialogs' filters and the extensions they add to a name typed without one.
  static std::vector<FileFilter> binaryFilters();
  static std::vector<FileFilter> cFilters();
  static std::string binaryExtension();
  static std::string cExtension();
  // The names of the main window's file dialogs.
  static constexpr std::string_view kOpenDialog = "OpenDlg", kSaveDialog = "SaveDlg";
  // The array name ZName starts with.
  static std::string initialName();
  // The title of the one error box.
  static std::string errorBoxTitle();
  static const FontDescription& font(ControlFont font);
  // The caption that needs the most room beside its indicator, which a front-end's fallback font
  // must fit.
  static const ControlDescription& widestCaption();
  // The height of a line of the listing and the help list, in pixels at 96 DPI.
  static constexpr int kItemHeight = 13;
  // The listing is as wide as its widest line, a full byte row.
  static constexpr std::size_t kListingRowChars = ByteRowWriter::kRowChars;
  // The help button's picture, in pixels at 96 DPI.
  static constexpr int kHelpPictureWidth = 61, kHelpPictureHeight = 22;
  // Whether a button face of these channels (0 to 255) is too dark for the picture's black
  // word, which then keeps a light ground: its lightness, the mean of the strongest and the
  // weakest channel, lies below the middle.
  static constexpr bool darkFace(int red, int green, int blue) {
    const int strongest = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
    const int weakest = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
    return strongest + weakest < 255;
  }
};

}  // namespace brontel
