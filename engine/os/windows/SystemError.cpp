/*
 * Wraps Windows error numbers in a std::error_code whose message is the system's own text in
 * UTF-8.
 */
#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include "os/SystemError.h"

#include <windows.h>

#include "os/WideText.h"

namespace brontel::os {

namespace {

// Windows error codes, worded by the system in the user's language, as UTF-8.
class WindowsCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }
  std::string message(int code) const override {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The system has no text for this number, so the standard library's category words it.
    if (length == 0) return std::system_category().message(code);
    std::wstring_view wide(text, length);
    // System messages end in a line break, which would split the line they are quoted in.
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
      wide.remove_suffix(1);
    // Copied before LocalFree, since the view points into the buffer the system allocated.
    std::string reason = WideText::toUtf8(wide);
    ::LocalFree(text);
    return reason;
  }
};

}  // namespace

std::error_code lastSystemError() noexcept {
  return systemError(static_cast<int>(::GetLastError()));
}

std::error_code systemError(int code) noexcept {
  // Error categories compare by address, so all codes must share this one object.
  static const WindowsCategory category;
  return {code, category};
}

}  // namespace brontel::os
