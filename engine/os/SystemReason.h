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

// The system's text for the error of the last failed call.
inline std::string lastErrorReason() {
#ifdef _WIN32
  return std::system_category().message(static_cast<int>(::GetLastError()));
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
