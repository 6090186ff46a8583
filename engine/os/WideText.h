#pragma once

#include <string>
#include <string_view>

namespace brontel {

// UTF-16 at the Windows API, UTF-8 everywhere else.
namespace WideText {
std::wstring from(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);
// Writes `utf8` as UTF-16 into `out`, reusing its storage.
void convert(std::string_view utf8, std::wstring& out);
}  // namespace WideText

}  // namespace brontel
