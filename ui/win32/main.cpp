// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
// clang-format on

#include <string>
#include <vector>

#include "TForm1.h"
#include "TOKBottomDlg.h"
#include "os/WideText.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  // For the names that the controls give a screen reader.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  brontel::win32::TForm1 window(instance);
  // No desktop to open on (a service, a session without one): end at once instead of waiting
  // for messages that never come.
  if (!window.handle()) {
    if (SUCCEEDED(com)) ::CoUninitialize();
    return 1;
  }
  brontel::win32::TOKBottomDlg help(instance, window.handle(), window.fonts(), window.dpi());
  window.setHelpDialog(&help);
  ::ShowWindow(window.handle(), show);
  ::UpdateWindow(window.handle());

  // "brontel FILE", once the window is up.
  int count = 0;
  if (LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    std::vector<std::string> after;
    for (int i = 1; i < count; ++i) after.push_back(brontel::WideText::toUtf8(arguments[i]));
    ::LocalFree(arguments);
    window.convertAtStart(after);
  }
  const int exitCode = window.run();
  if (SUCCEEDED(com)) ::CoUninitialize();
  return exitCode;
}
