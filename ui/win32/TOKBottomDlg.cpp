/*
 * Builds the help dialog as a hidden popup and runs it modally with a message loop of its own. The
 * constructor stores the object's pointer in the window, and windowProc reads it back for each
 * message. The two halves of showModal meet in closed_: windowProc sets it on OK, Cancel or the
 * close box, and the loop ends when it sees it.
 */
#include "TOKBottomDlg.h"

#include "ControlBuilder.h"
#include "FormLogic.h"
#include "WindowDescription.h"
#include "WindowFonts.h"
#include "os/WideText.h"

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
  // A system colour passed as a brush is its index plus one, so that index 0 differs from a null
  // brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClass;
  ::RegisterClassExW(&windowClass);

  const WindowDescription& design = WindowDescription::helpDialog();
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  // The design gives the client area at 96 dpi: a width of 400 becomes 500 at 120 dpi.
  // AdjustWindowRectEx then adds the caption and borders, which can make left and top negative,
  // hence the subtractions below.
  RECT frame{0, 0, ::MulDiv(design.place.width, dpi, 96), ::MulDiv(design.place.height, dpi, 96)};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // In the middle of the owner's monitor where the design centres it, else at its place.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const Rect place = FormLogic::placeDialog(
      {::MulDiv(design.place.left, dpi, 96), ::MulDiv(design.place.top, dpi, 96), width, height},
      design.centred, {work.left, work.top, work.right - work.left, work.bottom - work.top});
  window_ = ::CreateWindowExW(exStyle, kClass, WideText::from(design.title).c_str(), style,
                              place.left, place.top, width, height, owner, nullptr, instance, this);
  // The controls need the window as their parent, so controls_ is still null for messages that
  // arrive during CreateWindowExW.
  controls_ = std::make_unique<ControlBuilder>(design, window_, instance, fonts, dpi);
}

// The body runs before the members go, so controls_ still exists for messages sent while the
// window is destroyed.
TOKBottomDlg::~TOKBottomDlg() {
  if (window_) ::DestroyWindow(window_);
}

// The owner is disabled for the duration and enabled again before the dialog hides; otherwise
// Windows could find no window of this program to activate and bring another program to the front.
void TOKBottomDlg::showModal() {
  closed_ = false;
  ::EnableWindow(owner_, FALSE);
  ::ShowWindow(window_, SW_SHOW);
  ::SetForegroundWindow(window_);
  // The focus starts on the first control of the tab order, OK.
  ::SetFocus((*controls_)[WindowDescription::helpDialog().tabOrder().front()->id]);
  MSG message;
  bool quit = false;
  while (!closed_) {
    // Zero means WM_QUIT and -1 a failure; both leave the loop.
    if (::GetMessageW(&message, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // A true result means the message was already processed, including Tab, Enter and Esc, so it
    // must not be dispatched again.
    if (!::IsDialogMessageW(window_, &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  ::EnableWindow(owner_, TRUE);
  ::ShowWindow(window_, SW_HIDE);
  ::SetActiveWindow(owner_);
  // This loop took WM_QUIT off the queue, so it is posted again with its exit code for the outer
  // loop to end too.
  if (quit) ::PostQuitMessage(static_cast<int>(message.wParam));
}

LRESULT CALLBACK TOKBottomDlg::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TOKBottomDlg*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case DM_GETDEFID: {
      // Enter presses the focused button, or OK from the list.
      HWND focused = ::GetFocus();
      const ControlDescription* control =
          self && self->controls_ ? self->controls_->descriptionOf(focused) : nullptr;
      const int id =
          control && control->kind == ControlKind::PushButton ? ::GetDlgCtrlID(focused) : IDOK;
      // The id counts only with DC_HASDEFID in the high word.
      return MAKELRESULT(id, DC_HASDEFID);
    }
    case WM_COMMAND:
      // IsDialogMessageW sends Esc as IDCANCEL, so it arrives here like a button press.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        self->closed_ = true;
        return 0;
      }
      break;
    case WM_CLOSE:
      self->closed_ = true;  // hidden, not destroyed: it is shown again later
      return 0;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      // A high-contrast scheme turned on or off.
      if (self && self->controls_) self->controls_->followContrast();
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (self && self->controls_) {
        if (const LRESULT brush = self->controls_->captionColours(reinterpret_cast<HDC>(wParam),
                                                                  reinterpret_cast<HWND>(lParam)))
          return brush;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace brontel::win32
