#include "PathRules.h"

#include "Utf8.h"

namespace brontel {

PathRules PathRules::native() {
#ifdef _WIN32
  return windows();
#else
  return posix();
#endif
}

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
  std::string_view name = fileName(path);
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper(name);
  for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (upper == "NUL" || upper == "CON" || upper == "PRN" || upper == "AUX") return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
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
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // A line break here would end the comment and put the rest of the name into the C code.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
    ++at;
  }
  // So would a last backslash, which joins the next line to the comment.
  if (name.ends_with('\\')) name.back() = '?';
  return name;
}

}  // namespace brontel
