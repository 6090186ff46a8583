#include "ControlBuilder.h"

#include <commctrl.h>
#include <uxtheme.h>
// The GUIDs of the accessibility annotation, defined here once.
// clang-format off
#include <initguid.h>
#include <oleacc.h>
// clang-format on

#include <stdexcept>

#include "WindowFonts.h"
#include "os/WideText.h"

namespace brontel::win32 {

namespace {

// The window class and styles of a kind.
struct Made {
  const wchar_t* type;
  DWORD style;
  DWORD exStyle;
};

Made madeFor(const ControlDescription& control) {
  const DWORD multiline = control.caption.find('\n') != std::string::npos ? BS_MULTILINE : 0;
  switch (control.kind) {
    case ControlKind::GroupBox:
      return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::RadioButton:
      // The target kind follows the source kind and is never clicked.
      return {L"BUTTON", control.enabled ? DWORD{BS_AUTORADIOBUTTON} : DWORD{BS_RADIOBUTTON}, 0};
    case ControlKind::PushButton:
      return {L"BUTTON",
              (control.isDefault ? DWORD{BS_DEFPUSHBUTTON} : DWORD{BS_PUSHBUTTON}) | multiline, 0};
    case ControlKind::SpeedButton:
      // Its picture alone shows; its caption stays its text, which a screen reader speaks.
      return {L"BUTTON", BS_PUSHBUTTON | BS_FLAT | BS_BITMAP, 0};
    case ControlKind::Preview:
      return {
          WC_EDITW,
          ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | WS_HSCROLL | WS_VSCROLL,
          WS_EX_CLIENTEDGE};
    case ControlKind::Listing:
      return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
              WS_EX_CLIENTEDGE};
    case ControlKind::Edit:
      return {WC_EDITW, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::Label:
      return {L"STATIC", SS_LEFT, 0};
    case ControlKind::ProgressBar:
      return {PROGRESS_CLASSW, PBS_SMOOTH, 0};
    case ControlKind::Bevel:
      // It never paints over what it frames.
      return {L"STATIC", SS_SUNKEN | WS_CLIPSIBLINGS, 0};
    case ControlKind::List:
      // Whole rows at every DPI: the system trims the list to them, so no row shows in half.
      return {L"LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 0};
  }
  return {L"STATIC", 0, 0};
}

// Frames (group boxes, bevels) first, so that they lie below what they hold and never paint
// over it; then the tab order, which the dialog manager walks in creation order, each label
// just before the control it names, where a screen reader looks for the name; then the rest.
bool isFrame(const ControlDescription& control) {
  return control.kind == ControlKind::GroupBox || control.kind == ControlKind::Bevel;
}

std::vector<const ControlDescription*> creationOrder(const WindowDescription& design) {
  std::vector<const ControlDescription*> order;
  auto labelsOf = [&design, &order](const ControlDescription& named) {
    for (const ControlDescription& control : design.controls)
      if (control.labels == named.name) order.push_back(&control);
  };
  for (const ControlDescription& control : design.controls)
    if (isFrame(control)) order.push_back(&control);
  for (const ControlDescription* control : design.tabOrder()) {
    labelsOf(*control);
    order.push_back(control);
  }
  for (const ControlDescription& control : design.controls) {
    if (isFrame(control) || control.tabPosition >= 0 || !control.labels.empty()) continue;
    labelsOf(control);
    order.push_back(&control);
  }
  return order;
}

int idFor(const ControlDescription& control, int index) {
  if (control.role == ButtonRole::Accept) return IDOK;
  if (control.role == ButtonRole::Reject) return IDCANCEL;
  return 100 + index;
}

}  // namespace

ControlBuilder::ControlBuilder(const WindowDescription& design, HWND window, HINSTANCE instance,
                               const WindowFonts& fonts, int dpi)
    : design_(design), window_(window) {
  const ControlDescription* previous = nullptr;
  int index = 0;
  for (const ControlDescription* control : creationOrder(design)) {
    Made made = madeFor(*control);
    if (control->tabPosition >= 0) {
      // A radio pair is one stop of the tab order, and the arrows walk it.
      const bool sameRadioGroup = previous && previous->kind == ControlKind::RadioButton &&
                                  control->kind == ControlKind::RadioButton &&
                                  previous->tabPosition >= 0;
      if (!sameRadioGroup) made.style |= WS_TABSTOP | WS_GROUP;
    } else if (previous && previous->tabPosition >= 0) {
      made.style |= WS_GROUP;  // the last tab group ends here
    }
    if (!control->enabled) made.style |= WS_DISABLED;
    const int id = idFor(*control, index++);
    HWND handle =
        ::CreateWindowExW(made.exStyle, made.type, WideText::from(control->caption).c_str(),
                          WS_CHILD | WS_VISIBLE | made.style, 0, 0, 0, 0, window,
                          reinterpret_cast<HMENU>(INT_PTR{id}), instance, nullptr);
    if (control->kind == ControlKind::RadioButton)
      ::SendMessageW(handle, BM_SETCHECK, control->checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (control->kind == ControlKind::Preview) ::SetWindowTextW(handle, L"");
    for (const std::string& item : control->items)
      ::SendMessageW(handle, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(WideText::from(item).c_str()));
    built_.push_back({control, handle, id});
    previous = control;
  }
  place(fonts, dpi);
  followContrast();
  followKeyboardCues();
  annotateNames();
}

void ControlBuilder::followKeyboardCues() const {
  // Windows' "underline access keys / show focus" setting: where it is off, focus rectangles
  // and access keys stay hidden until a key is pressed, which the dialog manager then shows.
  BOOL always = TRUE;
  if (::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0) && !always)
    ::SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL),
                   0);
}

void ControlBuilder::annotateNames() const {
  IAccPropServices* services = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services))))
    return;
  for (const Built& built : built_) {
    const std::string name = design_.spokenName(*built.control);
    if (name.empty()) continue;
    services->SetHwndPropStr(built.handle, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_NAME, WideText::from(name).c_str());
  }
  services->Release();
}

HWND ControlBuilder::operator[](ControlId id) const {
  for (const Built& built : built_)
    if (built.control->id == id) return built.handle;
  throw std::out_of_range("no control " + std::string(design_.control(id).name));
}

const ControlDescription* ControlBuilder::descriptionOf(HWND control) const {
  for (const Built& built : built_)
    if (built.handle == control || ::IsChild(built.handle, control)) return built.control;
  return nullptr;
}

LRESULT ControlBuilder::captionColours(HDC dc, HWND control) const {
  const ControlDescription* described = descriptionOf(control);
  if (!described) return 0;
  switch (described->kind) {
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::RadioButton:
    case ControlKind::Bevel:
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    default:
      return 0;
  }
}

void ControlBuilder::followContrast() const {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  const bool high = ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                    (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
  // A visual style draws its captions in its own dark text, unreadable on a dark face that a
  // scheme sets without the high-contrast flag.
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const bool classic =
      high || WindowDescription::darkFace(GetRValue(face), GetGValue(face), GetBValue(face));
  for (const Built& built : built_) {
    switch (built.control->kind) {
      case ControlKind::GroupBox:
      case ControlKind::Label:
      case ControlKind::RadioButton:
        // A theme of no class (" ") draws the classic way, in the colours of captionColours().
        ::SetWindowTheme(built.handle, classic ? L" " : nullptr, classic ? L" " : nullptr);
        break;
      default:
        break;
    }
  }
}

void ControlBuilder::place(const WindowFonts& fonts, int dpi) const {
  auto px = [dpi](int value) { return ::MulDiv(value, dpi, 96); };
  HDC measure = ::GetDC(window_);
  HGDIOBJ previous = ::SelectObject(measure, fonts.form());
  for (const Built& built : built_) {
    const ControlDescription& control = *built.control;
    HFONT font = control.font == ControlFont::Preview ? fonts.preview() : fonts.form();
    ::SendMessageW(built.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const Rect place = design_.placeInWindow(control);
    int width = px(place.width);
    if (control.growsToText) {
      // Captions widen where this font is wider than the designed one.
      const std::wstring text = WideText::from(control.caption);
      SIZE extent{};
      ::GetTextExtentPoint32W(measure, text.c_str(), static_cast<int>(text.size()), &extent);
      const bool radio = control.kind == ControlKind::RadioButton;
      const int needed = extent.cx + (radio ? ::GetSystemMetrics(SM_CXMENUCHECK) + px(6) : 0);
      if (needed > width) width = needed;
    }
    if (control.kind == ControlKind::List)
      ::SendMessageW(built.handle, LB_SETITEMHEIGHT, 0, px(WindowDescription::kItemHeight));
    ::SetWindowPos(built.handle, nullptr, px(place.left), px(place.top), width, px(place.height),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::SelectObject(measure, previous);
  ::ReleaseDC(window_, measure);
  ::InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace brontel::win32
