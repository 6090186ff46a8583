#include "rules/PathRules.h"

#include "text/AsciiCase.h"
#include "text/Utf8.h"

namespace brontel {

std::string_view PathRules::fileName(std::string_view path) const {
  const std::size_t cut = path.find_last_of(separators_);
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view PathRules::folder(std::string_view path) const {
  const std::size_t cut = path.find_last_of(separators_);
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

std::string PathRules::sourceExtension(std::string_view path) const {
  const std::string_view name = fileName(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

bool PathRules::namesDevice(std::string_view path) const {
  if (!devices_) return false;
  if (path.starts_with("\\\\.\\")) return true;  // \\.\ device paths
  std::string_view name = fileName(path);
  name = name.substr(0, name.find('.'));
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (equalsIgnoringAsciiCase(name, device)) return true;
  }
  return name.size() == 4 &&
         (equalsIgnoringAsciiCase(name.substr(0, 3), "COM") ||
          equalsIgnoringAsciiCase(name.substr(0, 3), "LPT")) &&
         name[3] >= '1' && name[3] <= '9';
}

std::string PathRules::stem(std::string_view path) const {
  const std::string_view name = fileName(path);
  const std::size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string PathRules::displayName(std::string_view path) const {
  std::string name(fileName(path));
  for (std::size_t at = 0; at < name.size();) {
    char& c = name[at];
    // Compilers may refuse a comment that is no valid UTF-8 (clang's -Winvalid-utf8).
    const std::size_t length = utf8SequenceLength(name, at);
    if (length != 1) {
      if (length == 0) c = '?';
      at += length == 0 ? 1 : length;
      continue;
    }
    c = asciiLower(c);
    // A line break here would end the comment and put the rest of the name into the C code.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
    ++at;
  }
  // So would a last backslash, which joins the next line to the comment.
  if (name.ends_with('\\')) name.back() = '?';
  return name;
}

std::string PathRules::comparedName(std::string path) const {
  if (foldsCase_)
    for (char& c : path) c = asciiLower(c);
  return path;
}

}  // namespace brontel
