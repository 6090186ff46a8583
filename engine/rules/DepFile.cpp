/*
 * Builds a Make rule with its targets on one line and each prerequisite on a continuation line,
 * escaping every path on the way. rule() does not check for line breaks, so canName() has to be
 * asked first.
 */
#include "rules/DepFile.h"

namespace brontel {

namespace {

std::string escaped(std::string_view path) {
  std::string text;
  text.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    // The backslashes before c are already in the text, so adding as many again doubles them and
    // one more escapes c: one backslash and a space become three and a space.
    if (c == ' ' || c == '#') {
      // Backslashes right before an escaped character are doubled, as GCC writes them.
      for (std::size_t j = i; j > 0 && path[j - 1] == '\\'; --j) text += '\\';
      text += '\\';
    }
    text += c == '$' ? std::string_view("$$") : std::string_view(&c, 1);
  }
  return text;
}

void appendList(std::string& text, std::span<const std::string> paths) {
  for (const std::string& path : paths) text.append(" \\\n ").append(escaped(path));
}

}  // namespace

bool DepFile::canName(std::string_view path) {
  return path.find_first_of("\r\n") == std::string_view::npos;
}

std::string DepFile::rule(std::span<const std::string> targets,
                          std::span<const std::string> prerequisites) {
  std::string text;
  for (const std::string& target : targets) {
    if (!text.empty()) text += ' ';
    text += escaped(target);
  }
  text += ':';
  appendList(text, prerequisites);
  text += '\n';
  for (const std::string& prerequisite : prerequisites)
    text.append("\n").append(escaped(prerequisite)).append(":\n");
  return text;
}

}  // namespace brontel
