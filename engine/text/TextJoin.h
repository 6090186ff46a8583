#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace brontel {

// The parts one after the other, in one allocation.
inline std::string joinText(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (std::string_view part : parts) text += part;
  return text;
}

// "a, b or c": the words in order, the last two joined by `conjunction`.
template <typename Words>
std::string joinWords(const Words& words, std::string_view conjunction = "or") {
  std::string text;
  std::size_t i = 0;
  for (const std::string_view word : words) {
    if (i > 0) text += i + 1 == words.size() ? joinText({" ", conjunction, " "}) : ", ";
    text += word;
    ++i;
  }
  return text;
}

// `text` with each line after the first indented by `column` spaces, as help texts stand.
inline std::string indentedLines(std::string_view text, std::size_t column) {
  std::string lines;
  for (const char c : text) {
    lines += c;
    if (c == '\n') lines.append(column, ' ');
  }
  return lines;
}

}  // namespace brontel
