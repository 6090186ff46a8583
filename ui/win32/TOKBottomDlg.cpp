#include "TOKBottomDlg.h"

#include "FormLogic.h"
#include "WideText.h"
#include "WindowFonts.h"
#include "resource.h"

namespace brontel::win32 {

namespace {
constexpr wchar_t kClass[] = L"TOKBottomDlg";
}

TOKBottomDlg::TOKBottomDlg(HINSTANCE instance, HWND owner, const WindowFonts& fonts, int dpi)
    : owner_(owner) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClass;
  ::RegisterClassExW(&windowClass);

  auto px = [dpi](int value) { return ::MulDiv(value, dpi, 96); };
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME;
  RECT frame{0, 0, px(313), px(214)};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  window_ = ::CreateWindowExW(exStyle, kClass, L"Brontel - Help", style, left, top, width, height,
                              owner, nullptr, instance, this);

  auto control = [&](const wchar_t* type, const wchar_t* text, DWORD controlStyle, int id, int x,
                     int y, int w, int h, DWORD controlExStyle = 0) {
    HWND child = ::CreateWindowExW(controlExStyle, type, text, WS_CHILD | WS_VISIBLE | controlStyle,
                                   px(x), px(y), px(w), px(h), window_,
                                   reinterpret_cast<HMENU>(INT_PTR{id}), instance, nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.form()), FALSE);
    return child;
  };
  Bevel1 = control(L"STATIC", L"", SS_SUNKEN, IDC_BEVEL1, 8, 8, 297, 161);
  OKBtn =
      control(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 79, 180, 75, 25);
  CancelBtn =
      control(L"BUTTON", L"Abbrechen", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 159, 180, 75, 25);
  ListBox1 = control(L"LISTBOX", L"",
                     LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                     IDC_LISTBOX1, 16, 16, 281, 145);
  ::SendMessageW(ListBox1, LB_SETITEMHEIGHT, 0, px(13));
  for (const std::string& line : FormLogic::helpLines()) {
    ::SendMessageW(ListBox1, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(WideText::from(line).c_str()));
  }
}

TOKBottomDlg::~TOKBottomDlg() {
  if (window_) ::DestroyWindow(window_);
}

void TOKBottomDlg::showModal() {
  closed_ = false;
  ::EnableWindow(owner_, FALSE);
  ::ShowWindow(window_, SW_SHOW);
  ::SetForegroundWindow(window_);
  ::SetFocus(OKBtn);
  MSG message;
  bool quit = false;
  while (!closed_) {
    if (::GetMessageW(&message, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    if (!::IsDialogMessageW(window_, &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  ::EnableWindow(owner_, TRUE);
  ::ShowWindow(window_, SW_HIDE);
  ::SetActiveWindow(owner_);
  if (quit) ::PostQuitMessage(static_cast<int>(message.wParam));
}

LRESULT CALLBACK TOKBottomDlg::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TOKBottomDlg*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        self->closed_ = true;
        return 0;
      }
      break;
    case WM_CLOSE:
      self->closed_ = true;  // hidden, not destroyed: it is shown again later
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace brontel::win32
