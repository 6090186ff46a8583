// Lists what a screen reader finds in a window of the desktop, found by its window class: each
// child in z-order with its class, its text and the name MSAA gives it ("?" where MSAA gives no
// object at all), one per line, tab-separated. The window check reads it.
//   brontel-accessibility-probe CLASS
// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include <cstdio>
#include <string>

#include "os/WideText.h"

namespace {

std::string nameOf(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          IID_IAccessible, reinterpret_cast<void**>(&accessible))))
    return "?";
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string result;
  if (accessible->get_accName(self, &name) == S_OK && name) {
    result = brontel::WideText::toUtf8(name);
    ::SysFreeString(name);
  }
  accessible->Release();
  return result;
}

// A window's text as the system keeps it; another process's edit controls show none.
std::string textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)), L'\0');
  ::GetWindowTextW(window, text.data(), static_cast<int>(text.size() + 1));
  return brontel::WideText::toUtf8(text);
}

// One field of a line: no tab or line break of its own.
std::string shown(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
  if (count != 2) {
    std::fputs("usage: brontel-accessibility-probe CLASS\n", stderr);
    return 2;
  }
  HWND window = ::FindWindowW(arguments[1], nullptr);
  if (!window) {
    std::fputs("no such window\n", stderr);
    return 1;
  }
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::printf("window\t%s\t%s\n", shown(textOf(window)).c_str(), shown(nameOf(window)).c_str());
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t type[64] = {};
    ::GetClassNameW(child, type, 64);
    std::printf("%s\t%s\t%s\n", brontel::WideText::toUtf8(type).c_str(),
                shown(textOf(child)).c_str(), shown(nameOf(child)).c_str());
  }
  ::CoUninitialize();
  return 0;
}
