#pragma once

#include <string>
#include <system_error>

#ifdef _WIN32
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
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
  int wide = static_cast<int>(length);
  while (wide > 0 && (text[wide - 1] == L'\r' || text[wide - 1] == L'\n' || text[wide - 1] == L' '))
    --wide;
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0, nullptr, nullptr);
  std::string reason(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, wide, reason.data(), size, nullptr, nullptr);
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
inline std::wstring widePath(const std::string& path) {
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                        length);
  return wide;
}
#endif

}  // namespace brontel::os
