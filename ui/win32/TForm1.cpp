/*
 * Runs the Win32 main window: it turns window messages into calls on logic_, and its later methods
 * change or read the native controls. The constructor goes from DPI to fonts, window, controls and
 * placing, and starts the logic last. windowProc() finds the object behind the window, and
 * handle() tries input, then looks, then the system's default. dpi_, fonts_ and rowColumnWidth_
 * hold the current scale, and a new DPI renews them in that order. The lines stay in logic_; the
 * listing holds only their count and asks for a line's text when it needs it.
 */
#include "TForm1.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "Messages.h"
#include "TOKBottomDlg.h"
#include "WindowFonts.h"
#include "os/WideText.h"
#include "resource.h"

namespace brontel::win32 {

namespace {

constexpr wchar_t kClass[] = L"TForm1";
// Both styles are used twice, to create the window and to work out its frame in placeAsDesigned();
// the two uses must agree, or the client area misses its designed size.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
// The first flag brings WM_DROPFILES; the second lets the dialog manager walk the child controls
// with Tab.
constexpr DWORD kExStyle = WS_EX_ACCEPTFILES | WS_EX_CONTROLPARENT;

// The pixels per inch of the monitor that holds a point, asked before the window exists.
int dpiAt(POINT point) {
  using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  HMONITOR monitor = ::MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY);
  // Looked up at run time, because a Windows without this library or function would refuse to
  // start a program linked to it. The screen's own DPI below is the answer there.
  if (HMODULE shcore = ::LoadLibraryW(L"shcore.dll")) {
    auto get = reinterpret_cast<GetDpiForMonitorFunction>(
        reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    // The result is read before the library is freed, and a failed call or a zero falls through to
    // the screen's DPI.
    const bool known = get && get(monitor, 0, &x, &y) == S_OK && y > 0;
    ::FreeLibrary(shcore);
    if (known) return static_cast<int>(y);
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi;
}

// The multi-line preview passes Tab on instead of keeping it, so the tab order goes round; and
// Tab into it selects nothing, which would scroll its first bytes out of view.
LRESULT CALLBACK previewProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
  // The dialog manager asks this before it handles a key; the answer says which keys the control
  // wants for itself.
  if (message == WM_GETDLGCODE) {
    const LRESULT code = ::DefSubclassProc(edit, message, wParam, lParam) & ~DLGC_HASSETSEL;
    // Null when the question is a general one and no key message is behind it.
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    // The wider flags go for Tab alone: without them for every key, Enter and the like would no
    // longer reach the edit control.
    if (key && key->message == WM_KEYDOWN && key->wParam == VK_TAB)
      return code & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    return code & ~DLGC_WANTTAB;
  }
  return ::DefSubclassProc(edit, message, wParam, lParam);
}

// The listing selects one run, as the window logic's selection model does: Ctrl with a click is
// a plain click, and Ctrl+Space toggles no line.
LRESULT CALLBACK listingProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      // The control gets the message with the Ctrl bit cleared; Shift stays, so a run can still be
      // extended.
      wParam &= ~static_cast<WPARAM>(MK_CONTROL);
      break;
    case WM_KEYDOWN:
      // Swallowed here, before the control can toggle the line.
      if (wParam == VK_SPACE && ::GetKeyState(VK_CONTROL) < 0) return 0;
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus rectangle appears or goes with the focus, so the empty listing is erased and
      // painted anew. DrawFocusRect inverts pixels, and a second one on an unerased ground would
      // wipe out the first.
      if (ListView_GetItemCount(list) == 0) ::InvalidateRect(list, nullptr, TRUE);
      break;
    case WM_PAINT: {
      // An empty listing has no line to draw the focus on: it draws a focus rectangle of its own.
      const LRESULT painted = ::DefSubclassProc(list, message, wParam, lParam);
      const bool cuesHidden = (::SendMessageW(list, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
      if (::GetFocus() == list && ListView_GetItemCount(list) == 0 && !cuesHidden) {
        // The control's own painting has come first and has validated the region, so this draws
        // over it with a plain DC, not with BeginPaint.
        HDC dc = ::GetDC(list);
        RECT client{};
        ::GetClientRect(list, &client);
        ::InflateRect(&client, -1, -1);
        ::DrawFocusRect(dc, &client);
        ::ReleaseDC(list, dc);
      }
      return painted;
    }
    default:
      break;
  }
  return ::DefSubclassProc(list, message, wParam, lParam);
}

// The help button is a speed button of the design, which never takes the focus: a click on it
// leaves the focus where it was, so it comes back there after Help.
LRESULT CALLBACK speedButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  // wParam is the window that loses the focus. Where it is null there is nothing to give the focus
  // back to, and the button handles the message as usual.
  if (message == WM_SETFOCUS && wParam != 0) {
    ::SetFocus(reinterpret_cast<HWND>(wParam));
    return 0;
  }
  return ::DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

TForm1::TForm1(HINSTANCE instance) : instance_(instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_BRONTEL));
  windowClass.hIconSm = static_cast<HICON>(
      ::LoadImageW(instance, MAKEINTRESOURCEW(IDI_BRONTEL), IMAGE_ICON, 16, 16, 0));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // A window class takes a system colour as its index plus one, so that index zero differs from no
  // brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClass;
  ::RegisterClassExW(&windowClass);

  const WindowDescription& design = WindowDescription::mainWindow();
  // The DPI is asked for the designed corner, since there is no window yet whose monitor could be
  // asked.
  dpi_ = dpiAt({design.place.left, design.place.top});
  fonts_ = std::make_unique<WindowFonts>(dpi_);
  // Created without a size, which placeAsDesigned() sets once the controls are there. The last
  // argument travels to WM_NCCREATE, where windowProc() ties the window to this object.
  window_ = ::CreateWindowExW(kExStyle, kClass, WideText::from(design.title).c_str(), kStyle, 0, 0,
                              0, 0, nullptr, nullptr, instance, this);
  if (!window_) return;  // no desktop to open on: handle() says so, and nothing else is built
  controls_ = std::make_unique<ControlBuilder>(design, window_, instance_, *fonts_, dpi_);
  buildControls();
  placeAsDesigned();
  // The logic starts only when the controls are built, attached and placed.
  logic_.FormCreate();
}

TForm1::~TForm1() {
  // The window goes while the members still live, because destroying it sends messages that come
  // back to handle(). The picture follows, once the button that shows it is gone.
  if (window_) ::DestroyWindow(window_);
  if (helpPicture_) ::ImageList_Destroy(helpPicture_);
}

void TForm1::buildControls() {
  const ControlBuilder& c = *controls_;
  listing_ = c.only(ControlKind::Listing);
  helpButton_ = c.only(ControlKind::SpeedButton);
  HWND previewEdit = c.only(ControlKind::Preview);
  HWND progressBar = c.only(ControlKind::ProgressBar);
  ::SetWindowSubclass(previewEdit, previewProc, 1, 0);
  ::SetWindowSubclass(helpButton_, speedButtonProc, 1, 0);
  ::SetWindowSubclass(listing_, listingProc, 1, 0);

  ListView_SetExtendedListViewStyle(listing_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  // The column has no width yet; it must exist before rescale(), whose fitColumn() sets the width
  // of column 0.
  ListView_InsertColumn(listing_, 0, &column);
  rescale();

  ::SendMessageW(progressBar, PBM_SETRANGE32, 0, 100);
  preview_.attach(previewEdit);
  progress_.attach(progressBar);
}

// Renews what depends on the DPI beyond the controls' places: the column, the listing's height and
// the help picture. It measures with fonts_, so the fonts for dpi_ must be there already. The px()
// helper scales from 96 DPI: at 144, 8 becomes 12.
void TForm1::rescale() {
  auto px = [this](int value) { return ::MulDiv(value, dpi_, 96); };
  // One column as wide as a full byte row.
  HDC dc = ::GetDC(listing_);
  // A fresh DC holds the system's font; the text is measured in the form font, and the old one is
  // put back before the DC is released.
  HGDIOBJ old = ::SelectObject(dc, fonts_->form());
  const std::wstring row(WindowDescription::kListingRowChars, L'0');
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, row.c_str(), static_cast<int>(row.size()), &extent);
  ::SelectObject(dc, old);
  ::ReleaseDC(listing_, dc);
  rowColumnWidth_ = extent.cx + px(8);
  fitColumn();
  fitRows();

  // The image list belongs to this object, not to the button, so the one for the former DPI is
  // destroyed here.
  if (helpPicture_) ::ImageList_Destroy(helpPicture_);
  helpPicture_ = HelpPicture::load(instance_, dpi_);
  BUTTON_IMAGELIST picture{helpPicture_, {0, 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_CENTER};
  ::SendMessageW(helpButton_, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&picture));
}

void TForm1::placeAsDesigned() {
  const Rect designed = WindowDescription::mainWindow().place;
  auto px = [this](int value) { return ::MulDiv(value, dpi_, 96); };
  // The designed size is that of the client area, and the call below adds the frame around it.
  // Left and top turn negative then, which is why the size is taken as a difference.
  RECT frame{0, 0, px(designed.width), px(designed.height)};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const POINT at{px(designed.left), px(designed.top)};
  // The nearest monitor answers even where the designed corner lies on none, so there is a work
  // area to fit the window into.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  // Everything handed over is in pixels at dpi_, the work area in screen coordinates.
  const Rect placed = FormLogic::placeOnScreen(
      {at.x, at.y, frame.right - frame.left, frame.bottom - frame.top},
      {work.left, work.top, work.right - work.left, work.bottom - work.top});
  ::SetWindowPos(window_, nullptr, placed.left, placed.top, placed.width, placed.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm1::run() {
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab, the arrows, Enter and Esc are handled in here. A message it took must not be dispatched
    // a second time.
    if (!::IsDialogMessageW(window_, &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK TForm1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<TForm1*>(create->lpCreateParams);
    // Stored already here: messages arrive while CreateWindowExW is still running, and handle()
    // needs the window for them before the constructor has the return value.
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE find no object yet and take the default.
  return self ? self->handle(message, wParam, lParam)
              : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // An optional tells "answered with 0" from "not handled". Until controls_ is set, input messages
  // pass by, so handleInput() can use the controls without asking.
  const std::optional<LRESULT> answer =
      controls_ ? handleInput(message, wParam, lParam) : std::optional<LRESULT>();
  if (answer) return *answer;
  if (const std::optional<LRESULT> looks = handleLooks(message, wParam, lParam)) return *looks;
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    // Ends run(): the code posted here becomes its return value.
    return 0;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

// Commands, keys, the mouse, drops and activation, once the controls exist; none for the
// messages that the default handling takes.
std::optional<LRESULT> TForm1::handleInput(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case DM_GETDEFID:
      // The dialog manager asks for this when Enter is pressed.
      return defaultButton();
    case WM_HELP:
      // F1, as everywhere on Windows; beyond the design, harming nothing.
      logic_.helpKeyPressed();
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        logic_.windowDeactivated();
      } else {
        logic_.windowActivated();
      }
      // Answered here, because the default handling would put the focus on the window itself
      // instead of a control.
      return 0;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) != listing_) return std::nullopt;
      // The macros keep the sign: a monitor left of or above the main one has negative
      // coordinates, and -1, -1 stands for the keyboard.
      showListingMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Notifications of other controls go on to the default handling.
      if (header->hwndFrom != listing_) return std::nullopt;
      return onListingNotify(header);
    }
    case WM_DROPFILES:
      onDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    default:
      return std::nullopt;
  }
}

// Enter presses the focused push button, as in a dialog.
LRESULT TForm1::defaultButton() const {
  HWND focused = ::GetFocus();
  const ControlDescription* control = controls_->descriptionOf(focused);
  if (control && control->kind == ControlKind::PushButton)
    return MAKELRESULT(::GetDlgCtrlID(focused), DC_HASDEFID);
  // No default button: Enter presses nothing on its behalf.
  return 0;
}

// Colours, the cursor and the DPI; none for the messages that the default handling takes.
std::optional<LRESULT> TForm1::handleLooks(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      // A high-contrast scheme turned on or off.
      if (controls_) controls_->followContrast();
      // Only listened to; the default handling still gets the message.
      return std::nullopt;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const LRESULT brush = controls_ ? controls_->captionColours(reinterpret_cast<HDC>(wParam),
                                                                  reinterpret_cast<HWND>(lParam))
                                      : 0;
      // Zero from captionColours() means a control that keeps its own colours, so the default
      // handling chooses the brush.
      return brush ? std::optional<LRESULT>(brush) : std::nullopt;
    }
    case WM_SETCURSOR:
      // cursorBeforeBusy_ is set only between the two calls of setBusy(). Without this case, a
      // mouse move during that time would bring the class's arrow back; TRUE stops further
      // handling.
      if (!cursorBeforeBusy_) return std::nullopt;
      ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
      return TRUE;
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    default:
      return std::nullopt;
  }
}

// Fonts, places and the help picture for the new DPI, then the size Windows suggests.
void TForm1::onDpiChanged(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  // The fonts come first: place() hands them to the controls and measures captions with them, and
  // rescale() measures the listing's row.
  fonts_ = std::make_unique<WindowFonts>(dpi_);
  controls_->place(*fonts_, dpi_);
  rescale();
  ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::onCommand(int id, int code) {
  // The dialog manager also sends Enter and Esc this way, as IDOK and IDCANCEL. Where no control
  // has that id, no description is found and nothing happens.
  if (code != BN_CLICKED || !controls_) return;
  // The logic knows from the description what the control does.
  if (const ControlDescription* control = controls_->descriptionOf(::GetDlgItem(window_, id)))
    logic_.activate(control->id);
}

void TForm1::onDropFiles(HDROP drop) {
  std::vector<FormLogic::DroppedItem> items;
  // With this index the call returns the number of files instead of a name.
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length comes without the closing null, and the next call counts it in: a path of 10
    // characters is read with a size of 11, its null landing on the string's own terminator.
    std::wstring path(::DragQueryFileW(drop, i, nullptr, 0), L'\0');
    ::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    items.push_back({WideText::toUtf8(path), true});
  }
  ::DragFinish(drop);
  // The paths are copies, so the drop is already released when the conversion starts. Where
  // droppableFile() picks none, nothing is converted.
  if (const std::optional<std::string> path = FormLogic::droppableFile(items)) {
    logic_.convertFile(*path);
  }
}

// Handles three notifications of the listing: the arriving focus, a key, and the request for a
// line's text. The others get 0.
LRESULT TForm1::onListingNotify(NMHDR* header) {
  if (header->code == NM_SETFOCUS) {
    // The focus lands on a line, the first where none was chosen, drawn and told to MSAA, so that
    // a screen reader has a line to read before an arrow key is pressed.
    int current = ListView_GetNextItem(listing_, -1, LVNI_FOCUSED);
    if (current < 0 && ListView_GetItemCount(listing_) > 0) {
      current = 0;
      ListView_SetItemState(listing_, current, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    // Accessibility counts children from 1, with 0 for the list itself, so item 0 is announced as
    // child 1.
    if (current >= 0) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, listing_, OBJID_CLIENT, current + 1);
    return 0;
  }
  if (header->code == LVN_KEYDOWN) {
    // Ctrl and a letter: the menu entry whose keys they are.
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
    // A negative key state means the key is down. The virtual-key codes of the letters equal the
    // capitals 'A' to 'Z', so the key can be handed on as a character.
    if (::GetKeyState(VK_CONTROL) >= 0 || key < 'A' || key > 'Z') return 0;
    if (const auto command = WindowDescription::listingCommandForKey(static_cast<char>(key)))
      logic_.listingCommand(*command);
    return 0;
  }
  if (header->code != LVN_GETDISPINFOW) return 0;
  LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
  const Listing& listing = logic_.listing();
  // The index is checked against the listing, as the control's count can differ from it: fitRows()
  // gives an empty listing one item for a moment.
  if ((item.mask & LVIF_TEXT) && item.iItem >= 0 &&
      static_cast<std::size_t>(item.iItem) < listing.size()) {
    WideText::convert(listing.line(static_cast<std::size_t>(item.iItem)), shownLine_);
    // The control reads the text after this method has returned, so it lies in a member and not in
    // a local. The next request overwrites it.
    item.pszText = shownLine_.data();
  }
  return 0;
}

void TForm1::showListingMenu(POINT at) {
  if (at.x == -1 && at.y == -1) {
    // From the keyboard: beside the current line, or the listing's corner.
    RECT line{};
    const int current = ListView_GetNextItem(listing_, -1, LVNI_FOCUSED);
    // No current line leaves an empty rectangle, and the menu opens at 8, 0 in the listing's own
    // coordinates, turned into screen coordinates below.
    if (current < 0 || !ListView_GetItemRect(listing_, current, &line, LVIR_BOUNDS))
      line = {0, 0, 0, 0};
    at = {line.left + 8, line.bottom};
    ::ClientToScreen(listing_, &at);
  }
  HMENU menu = ::CreatePopupMenu();
  const std::vector<MenuItem>& items = WindowDescription::listingMenu();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool possible = logic_.listingCommandEnabled(items[i].command);
    std::string entry(items[i].caption);
    // The tab puts the keys in a column of their own beside the caption.
    entry.append(1, '\t').append(items[i].keys);
    ::AppendMenuW(menu, MF_STRING | (possible ? 0 : MF_GRAYED), i + 1,
                  WideText::from(entry).c_str());
  }
  // Returns the chosen id instead of sending WM_COMMAND, and 0 when the menu is closed without a
  // choice. The ids therefore start at 1: the third entry has id 3 and is items[2].
  const int chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                      at.y, 0, window_, nullptr);
  ::DestroyMenu(menu);
  if (chosen > 0) logic_.listingCommand(items[static_cast<std::size_t>(chosen - 1)].command);
}

std::size_t TForm1::selectedLineCount() { return ListView_GetSelectedCount(listing_); }

std::vector<LineRange> TForm1::selectedLines() {
  // Joins selected lines into runs whose end is one past the last line: 2, 3, 4 and 7 become {2,
  // 5} and {7, 8}. The control yields its items in rising order, so only the last run can grow.
  std::vector<LineRange> runs;
  int item = -1;
  while ((item = ListView_GetNextItem(listing_, item, LVNI_SELECTED)) >= 0) {
    const auto line = static_cast<std::size_t>(item);
    if (!runs.empty() && runs.back().end == line) {
      ++runs.back().end;
    } else {
      runs.push_back({line, line + 1});
    }
  }
  return runs;
}

// Index -1 addresses all items in one message.
void TForm1::selectAllLines() { ListView_SetItemState(listing_, -1, LVIS_SELECTED, LVIS_SELECTED); }

namespace {
// The clipboard, open for as long as it lives.
class OpenClipboard {
 public:
  // The leading colons reach the system's function, which has the same name as this class.
  explicit OpenClipboard(HWND owner) : open_(::OpenClipboard(owner) != 0) {}
  ~OpenClipboard() {
    if (open_) ::CloseClipboard();
  }
  // A copy would close the clipboard a second time.
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;
  bool open() const noexcept { return open_; }

 private:
  bool open_;
};
}  // namespace

void TForm1::setClipboardText(const std::string& text) {
  const std::wstring wide = WideText::from(text);
  // The closing null counts too: "AB" takes 3 characters, 6 bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  // SetClipboardData wants movable memory. It is filled before the clipboard is opened, so running
  // out of memory leaves the old contents alone.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  void* at = memory ? ::GlobalLock(memory) : nullptr;
  if (!at) {
    if (memory) ::GlobalFree(memory);
    throw std::bad_alloc();
  }
  std::memcpy(at, wide.c_str(), bytes);
  ::GlobalUnlock(memory);
  OpenClipboard clipboard(window_);
  // The clipboard owns the memory once it took it.
  if (!clipboard.open() || !::EmptyClipboard() || !::SetClipboardData(CF_UNICODETEXT, memory)) {
    ::GlobalFree(memory);
    // The clipboard did not take the memory, so it was freed here; the guard closes the clipboard,
    // if it was open, as the exception leaves.
    throw std::runtime_error(Messages::clipboardFailed());
  }
}

void TForm1::convertAtStart(const std::vector<std::string>& arguments) {
  if (const auto path = FormLogic::fileToOpenAtStart(arguments)) logic_.convertFile(*path);
}

void TForm1::setListingVisible(bool visible) {
  // append() only collects the preview's lines; here they reach the edit control, before the
  // listing shows.
  if (visible) preview_.flush();
  ::ShowWindow(listing_, visible ? SW_SHOW : SW_HIDE);
}

void TForm1::fitColumn() {
  // No horizontal scroll bar while there is no line to scroll.
  ListView_SetColumnWidth(listing_, 0, logic_.listing().empty() ? 0 : rowColumnWidth_);
}

// Sets the listing's height to whole rows, so that none shows cut off at the bottom. At 144 DPI a
// designed height of 100 gives 150; with 4 pixels of border and rows of 18, (150 - 4) / 18 is 8
// rows, and the height becomes 8 * 18 + 4 = 148.
void TForm1::fitRows() {
  RECT item{};
  const bool empty = ListView_GetItemCount(listing_) == 0;
  // An empty listing has no row to measure, so it gets one for the length of the question. Both
  // calls leave the scroll position alone.
  if (empty) ListView_SetItemCountEx(listing_, 1, LVSICF_NOSCROLL);
  const bool measured = ListView_GetItemRect(listing_, 0, &item, LVIR_BOUNDS);
  if (empty) ListView_SetItemCountEx(listing_, 0, LVSICF_NOSCROLL);
  const int row = item.bottom - item.top;
  // Without a usable row height the listing keeps its size, and the division below never meets
  // zero.
  if (!measured || row <= 0) return;
  RECT outer{}, client{};
  ::GetWindowRect(listing_, &outer);
  ::GetClientRect(listing_, &client);
  // Borders and a horizontal scroll bar, where one shows, stay as they are.
  const int around = (outer.bottom - outer.top) - (client.bottom - client.top);
  // Starts from the design and not from the present height, so repeated calls do not shrink the
  // listing step by step.
  const int designed =
      ::MulDiv(WindowDescription::mainWindow().only(ControlKind::Listing).place.height, dpi_, 96);
  // At least one row remains, even where the borders take up the designed height.
  const int rows = std::max(1, (designed - around) / row);
  ::SetWindowPos(listing_, nullptr, 0, 0, outer.right - outer.left, rows * row + around,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::listingChanged() {
  // Before fitRows(), because the column's width decides whether a horizontal scroll bar takes
  // room.
  fitColumn();
  const std::size_t lines = logic_.listing().size();
  // The control counts in int, so a longer listing is cut at INT_MAX.
  ListView_SetItemCountEx(listing_, static_cast<int>(lines < INT_MAX ? lines : INT_MAX), 0);
  fitRows();
  if (lines > 0) ListView_EnsureVisible(listing_, 0, FALSE);
  ::InvalidateRect(listing_, nullptr, TRUE);
}

// BM_SETCHECK sends no click back to onCommand(). It also leaves the other buttons of a group
// alone, so each one has to be set by its own call.
void TForm1::setChecked(ControlId control, bool checked) {
  ::SendMessageW((*controls_)[control], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TForm1::setEnabled(ControlId control, bool enabled) {
  ::EnableWindow((*controls_)[control], enabled);
}

std::string TForm1::text(ControlId control) {
  HWND edit = (*controls_)[control];
  // The length leaves out the closing null, which the next call writes over the string's own
  // terminator.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(edit)), L'\0');
  ::GetWindowTextW(edit, text.data(), static_cast<int>(text.size() + 1));
  return WideText::toUtf8(text);
}

std::optional<FileDialogAnswer> TForm1::runFileDialog(FileDialogKind kind,
                                                      const FileDialogRequest& request) {
  // Label and pattern follow each other, each closed by a null, and one more null ends the list.
  // One pair "Text", "*.txt" becomes Text\0*.txt\0\0.
  std::wstring filter;
  for (const FileFilter& pair : request.filters) {
    filter += WideText::from(pair.label);
    filter += L'\0';
    filter += WideText::from(pair.pattern);
    filter += L'\0';
  }
  filter += L'\0';
  const std::wstring extension = WideText::from(request.defaultExtension);
  // The dialog reads the suggested name from this buffer and writes the chosen path into it. At
  // most 32767 characters are copied in, which leaves room for the null.
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring remembered = WideText::from(request.fileName);
  remembered.copy(file.data(), std::min(remembered.size(), file.size() - 1));

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.c_str();
  // Windows counts filters from 1 and the request from 0; the answer below is turned back.
  dialog.nFilterIndex = static_cast<DWORD>(request.filterIndex + 1);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = extension.c_str();
  // Browsing leaves the program's current directory alone. Open accepts only a file that exists,
  // and Save asks before it replaces one.
  dialog.Flags =
      OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR |
      (kind == FileDialogKind::Open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : OFN_OVERWRITEPROMPT);
  const BOOL chosen =
      kind == FileDialogKind::Open ? ::GetOpenFileNameW(&dialog) : ::GetSaveFileNameW(&dialog);
  // Cancelling and a failure of the dialog both give an empty answer.
  if (!chosen) return {};
  return FileDialogAnswer{WideText::toUtf8(file.data()), static_cast<int>(dialog.nFilterIndex) - 1};
}

void TForm1::showHelp() {
  if (helpDialog_) helpDialog_->showModal();
}

void TForm1::showError(const std::string& message) {
  ::MessageBoxW(window_, WideText::from(message).c_str(),
                WideText::from(WindowDescription::errorBoxTitle()).c_str(), MB_OK | MB_ICONERROR);
}

void TForm1::setBusy(bool busy) {
  if (busy) {
    // SetCursor returns the cursor it replaces. Kept here, it is both what to restore and the sign
    // of being busy that WM_SETCURSOR looks at, so it has to be cleared at the end.
    cursorBeforeBusy_ = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  } else if (cursorBeforeBusy_) {
    ::SetCursor(cursorBeforeBusy_);
    cursorBeforeBusy_ = nullptr;
  }
}

ControlId TForm1::focusedControl() {
  const ControlDescription* control = controls_ ? controls_->descriptionOf(::GetFocus()) : nullptr;
  // None also stands for a focus outside this window's controls, such as in another window.
  return control ? control->id : ControlId::None;
}

void TForm1::focusControl(ControlId control) {
  if (controls_) ::SetFocus((*controls_)[control]);
}

}  // namespace brontel::win32
