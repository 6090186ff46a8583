#include "TForm1.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "TOKBottomDlg.h"
#include "WideText.h"
#include "WindowFonts.h"
#include "resource.h"

namespace brontel::win32 {

namespace {

constexpr wchar_t kClass[] = L"TForm1";

// The screen's pixels per inch, asked before the window exists.
int screenDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi;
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
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClass;
  ::RegisterClassExW(&windowClass);

  dpi_ = screenDpi();
  fonts_ = std::make_unique<WindowFonts>(dpi_);
  const DWORD style = WS_OVERLAPPEDWINDOW;
  const DWORD exStyle = WS_EX_ACCEPTFILES | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, ::MulDiv(580, dpi_, 96), ::MulDiv(349, dpi_, 96)};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  window_ =
      ::CreateWindowExW(exStyle, kClass, WideText::from(FormLogic::caption()).c_str(), style,
                        ::MulDiv(417, dpi_, 96), ::MulDiv(304, dpi_, 96), frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, this);
  buildControls();
  logic_.FormCreate();
}

TForm1::~TForm1() {
  if (window_) ::DestroyWindow(window_);
  if (helpPicture_) ::DeleteObject(helpPicture_);
}

void TForm1::buildControls() {
  auto px = [this](int value) { return ::MulDiv(value, dpi_, 96); };
  // Places a control at its designed place inside a group box, or in the window for a group.
  auto control = [&](int groupLeft, int groupTop, const wchar_t* type, const std::wstring& text,
                     DWORD style, int id, int left, int top, int width, int height,
                     DWORD exStyle = 0) {
    HWND child =
        ::CreateWindowExW(exStyle, type, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                          px(groupLeft + left), px(groupTop + top), px(width), px(height), window_,
                          reinterpret_cast<HMENU>(INT_PTR{id}), instance_, nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->form()), FALSE);
    return child;
  };
  const std::wstring binaryKind = WideText::from(FormLogic::binaryKindCaption());
  const std::wstring cKind = WideText::from(FormLogic::cKindCaption());

  // Created first, so they lie below the controls drawn inside them; not in the tab order.
  GroupBox1 =
      control(0, 0, L"BUTTON", L"Source-File", BS_GROUPBOX, IDC_GROUPBOX1, 16, 16, 249, 329);
  GroupBox2 =
      control(0, 0, L"BUTTON", L"Target-File", BS_GROUPBOX, IDC_GROUPBOX2, 272, 16, 305, 329);

  // In tab order.
  QRB_Hex = control(16, 16, L"BUTTON", binaryKind, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
                    IDC_QRB_HEX, 16, 48, 209, 17);
  QRB_Header =
      control(16, 16, L"BUTTON", cKind, BS_AUTORADIOBUTTON, IDC_QRB_HEADER, 16, 72, 113, 17);
  Btn_Open =
      control(16, 16, L"BUTTON", L"Open and\nConvert",
              BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP | WS_GROUP, IDC_BTN_OPEN, 16, 288, 89, 33);
  RQuelle = control(16, 16, WC_EDITW, L"",
                    ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | WS_HSCROLL |
                        WS_VSCROLL | WS_TABSTOP,
                    IDC_RQUELLE, 16, 120, 217, 161, WS_EX_CLIENTEDGE);
  ::SendMessageW(RQuelle, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->preview()), FALSE);
  ZRB_Hex =
      control(272, 16, L"BUTTON", binaryKind, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP | WS_DISABLED,
              IDC_ZRB_HEX, 16, 48, 201, 17);
  ZRB_Header = control(272, 16, L"BUTTON", cKind, BS_RADIOBUTTON | WS_DISABLED, IDC_ZRB_HEADER, 16,
                       72, 113, 17);
  Btn_Save = control(272, 16, L"BUTTON", L"Save", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
                     IDC_BTN_SAVE, 16, 288, 75, 33);
  LZiel = control(272, 16, WC_LISTVIEWW, L"",
                  LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                      LVS_SHOWSELALWAYS | WS_TABSTOP,
                  IDC_LZIEL, 16, 120, 273, 161, WS_EX_CLIENTEDGE);
  ZName = control(272, 16, WC_EDITW, WideText::from(FormLogic::initialName()),
                  ES_AUTOHSCROLL | WS_TABSTOP, IDC_ZNAME, 112, 96, 177, 21, WS_EX_CLIENTEDGE);

  // Not in the tab order.
  PB1 = control(16, 16, PROGRESS_CLASSW, L"", PBS_SMOOTH, IDC_PB1, 128, 296, 102, 17);
  Label1 = control(16, 16, L"STATIC", L"Preview (100 Bytes)", SS_LEFT, IDC_LABEL1, 16, 104, 94, 13);
  Label2 = control(272, 16, L"STATIC", L"Name", SS_LEFT, IDC_LABEL2, 72, 104, 28, 13);
  BtnHelp = control(272, 16, L"BUTTON", L"", BS_PUSHBUTTON | BS_BITMAP | BS_FLAT, IDC_BTNHELP, 216,
                    10, 81, 33);
  helpPicture_ = static_cast<HBITMAP>(
      ::LoadImageW(instance_, MAKEINTRESOURCEW(IDB_HELP), IMAGE_BITMAP, px(61), px(22), 0));
  ::SendMessageW(BtnHelp, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(helpPicture_));

  // Captions grow to their text where this font is wider than the designed one.
  HDC measure = ::GetDC(window_);
  HGDIOBJ previous = ::SelectObject(measure, fonts_->form());
  for (HWND caption : {QRB_Hex, QRB_Header, ZRB_Hex, ZRB_Header, Label1, Label2}) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(caption)), L'\0');
    ::GetWindowTextW(caption, text.data(), static_cast<int>(text.size() + 1));
    SIZE extent{};
    ::GetTextExtentPoint32W(measure, text.c_str(), static_cast<int>(text.size()), &extent);
    const bool radio = caption != Label1 && caption != Label2;
    const int needed = extent.cx + (radio ? ::GetSystemMetrics(SM_CXMENUCHECK) + px(6) : 0);
    RECT place{};
    ::GetWindowRect(caption, &place);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    if (needed > place.right - place.left) {
      ::SetWindowPos(caption, nullptr, 0, 0, needed, place.bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  ::SelectObject(measure, previous);
  ::ReleaseDC(window_, measure);

  // One column as wide as a full byte row; the lines come from the logic on demand.
  ListView_SetExtendedListViewStyle(LZiel, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  HDC dc = ::GetDC(LZiel);
  HGDIOBJ old = ::SelectObject(dc, fonts_->form());
  SIZE row{};
  ::GetTextExtentPoint32W(dc, std::wstring(80, L'0').c_str(), 80, &row);
  ::SelectObject(dc, old);
  ::ReleaseDC(LZiel, dc);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = row.cx + px(8);
  ListView_InsertColumn(LZiel, 0, &column);

  ::SendMessageW(PB1, PBM_SETRANGE32, 0, 100);
  preview_.attach(RQuelle);
  progress_.attach(PB1);
  showSourceKind(true);
}

int TForm1::run() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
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
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->handle(message, wParam, lParam)
              : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom == LZiel) return onListingNotify(header);
      break;
    }
    case WM_DROPFILES:
      onDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_SETCURSOR:
      if (cursorBeforeBusy_) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<RECT*>(lParam);
      ::SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

void TForm1::onCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_QRB_HEX:
      logic_.QRB_HexClick();
      break;
    case IDC_QRB_HEADER:
      logic_.QRB_HeaderClick();
      break;
    case IDC_BTN_OPEN:
      logic_.Btn_OpenClick();
      break;
    case IDC_BTN_SAVE:
      logic_.Btn_SaveClick();
      break;
    case IDC_BTNHELP:
      logic_.BtnHelpClick();
      break;
    default:
      break;
  }
}

void TForm1::onDropFiles(HDROP drop) {
  std::vector<FormLogic::DroppedItem> items;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(::DragQueryFileW(drop, i, nullptr, 0), L'\0');
    ::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    items.push_back({WideText::toUtf8(path), true});
  }
  ::DragFinish(drop);
  if (const std::optional<std::string> path = FormLogic::droppableFile(items)) {
    logic_.convertFile(*path);
  }
}

LRESULT TForm1::onListingNotify(NMHDR* header) {
  if (header->code != LVN_GETDISPINFOW) return 0;
  LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
  const Listing& listing = logic_.listing();
  if ((item.mask & LVIF_TEXT) && item.iItem >= 0 &&
      static_cast<std::size_t>(item.iItem) < listing.size()) {
    WideText::convert(listing.line(static_cast<std::size_t>(item.iItem)), shownLine_);
    item.pszText = shownLine_.data();
  }
  return 0;
}

void TForm1::setListingVisible(bool visible) {
  if (visible) preview_.flush();
  ::ShowWindow(LZiel, visible ? SW_SHOW : SW_HIDE);
}

void TForm1::listingChanged() {
  const std::size_t lines = logic_.listing().size();
  ListView_SetItemCountEx(LZiel, static_cast<int>(lines < INT_MAX ? lines : INT_MAX), 0);
  if (lines > 0) ListView_EnsureVisible(LZiel, 0, FALSE);
  ::InvalidateRect(LZiel, nullptr, TRUE);
}

std::string TForm1::nameText() {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(ZName)), L'\0');
  ::GetWindowTextW(ZName, text.data(), static_cast<int>(text.size() + 1));
  return WideText::toUtf8(text);
}

void TForm1::showSourceKind(bool binarySource) {
  ::SendMessageW(QRB_Hex, BM_SETCHECK, binarySource ? BST_CHECKED : BST_UNCHECKED, 0);
  ::SendMessageW(QRB_Header, BM_SETCHECK, binarySource ? BST_UNCHECKED : BST_CHECKED, 0);
  ::SendMessageW(ZRB_Header, BM_SETCHECK, binarySource ? BST_CHECKED : BST_UNCHECKED, 0);
  ::SendMessageW(ZRB_Hex, BM_SETCHECK, binarySource ? BST_UNCHECKED : BST_CHECKED, 0);
  ::EnableWindow(ZName, binarySource);
}

std::optional<FileDialogAnswer> TForm1::runFileDialog(FileDialogKind kind,
                                                      const FileDialogRequest& request) {
  std::wstring filter;
  for (const FileFilter& pair : request.filters) {
    filter += WideText::from(pair.label);
    filter += L'\0';
    filter += WideText::from(pair.pattern);
    filter += L'\0';
  }
  filter += L'\0';
  const std::wstring extension = WideText::from(request.defaultExtension);
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring remembered = WideText::from(request.fileName);
  remembered.copy(file.data(), std::min(remembered.size(), file.size() - 1));

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(request.filterIndex + 1);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = extension.c_str();
  dialog.Flags =
      OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR |
      (kind == FileDialogKind::Open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : OFN_OVERWRITEPROMPT);
  const BOOL chosen =
      kind == FileDialogKind::Open ? ::GetOpenFileNameW(&dialog) : ::GetSaveFileNameW(&dialog);
  if (!chosen) return {};
  return FileDialogAnswer{WideText::toUtf8(file.data()), static_cast<int>(dialog.nFilterIndex) - 1};
}

void TForm1::showHelp() {
  if (OKBottomDlg) OKBottomDlg->showModal();
}

void TForm1::showError(const std::string& message) {
  ::MessageBoxW(window_, WideText::from(message).c_str(), L"Brontel", MB_OK | MB_ICONERROR);
}

void TForm1::setBusy(bool busy) {
  if (busy) {
    cursorBeforeBusy_ = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  } else if (cursorBeforeBusy_) {
    ::SetCursor(cursorBeforeBusy_);
    cursorBeforeBusy_ = nullptr;
  }
}

}  // namespace brontel::win32
