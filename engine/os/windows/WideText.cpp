/*
 * Converts between UTF-8 and the UTF-16 of the Windows calls, each time with one call to measure
 * and a second to fill.
 */
#include "os/WideText.h"

#include <windows.h>

namespace brontel {

void WideText::convert(std::string_view utf8, std::wstring& out) {
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  // The length is in UTF-16 units with no terminator, as the input size was given: the two bytes
  // of "é" make 1. Empty input gives 0 and so an empty string.
  out.resize(static_cast<std::size_t>(length));
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
}

std::wstring WideText::from(std::string_view utf8) {
  std::wstring wide;
  convert(utf8, wide);
  return wide;
}

std::string WideText::toUtf8(std::wstring_view wide) {
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                        nullptr, nullptr);
  return utf8;
}

}  // namespace brontel
