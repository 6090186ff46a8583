#pragma once

#include <string>
#include <system_error>

#ifdef _WIN32
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>

#  include "os/WideText.h"
#else
#  include <cerrno>
#endif

namespace brontel::os {

#ifdef _WIN32
// The system's text for a Windows error code, in UTF-8 like the rest of a message.
inline std::string windowsReason(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return std::system_category().message(static_cast<int>(code));
  std::wstring_view wide(text, length);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
    wide.remove_suffix(1);
  std::string reason = WideText::toUtf8(wide);
  ::LocalFree(text);
  return reason;
}
#endif

// The system's text for the error of the last failed call.
inline std::string lastErrorReason() {
#ifdef _WIN32
  return windowsReason(::GetLastError());
#else
  return std::generic_category().message(errno);
#endif
}

inline std::string reasonFor(int code) { return std::generic_category().message(code); }

#ifdef _WIN32
// UTF-8 to the wide form that the Windows file calls take.
inline std::wstring widePath(const std::string& path) { return WideText::from(path); }
#endif

}  // namespace brontel::os
