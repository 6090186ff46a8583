#include "CSyntax.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace brontel {

namespace {

constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isWordChar(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

constexpr std::string_view kKeywords[] = {
    "alignas",
    "alignof",
    "auto",
    "bool",
    "break",
    "case",
    "char",
    "const",
    "constexpr",
    "continue",
    "default",
    "do",
    "double",
    "else",
    "enum",
    "extern",
    "false",
    "float",
    "for",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "nullptr",
    "register",
    "restrict",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "struct",
    "switch",
    "thread_local",
    "true",
    "typedef",
    "typeof",
    "typeof_unqual",
    "union",
    "unsigned",
    "void",
    "volatile",
    "while",
    "_Alignas",
    "_Alignof",
    "_Atomic",
    "_BitInt",
    "_Bool",
    "_Complex",
    "_Decimal128",
    "_Decimal32",
    "_Decimal64",
    "_Generic",
    "_Imaginary",
    "_Noreturn",
    "_Static_assert",
    "_Thread_local",
};

}  // namespace

bool CSyntax::isArrayName(std::string_view name) {
  if (name.empty() || isDigit(name.front())) return false;
  if (!std::all_of(name.begin(), name.end(), isWordChar)) return false;
  return std::find(std::begin(kKeywords), std::end(kKeywords), name) == std::end(kKeywords);
}

std::string CSyntax::identifierFromStem(std::string_view stem) {
  std::string name;
  if (!stem.empty() && isDigit(stem.front())) name += '_';
  for (char c : stem) name += isWordChar(c) ? c : '_';
  return name;
}

bool CSyntax::isSectionName(std::string_view name) {
  if (name.empty() || isDigit(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return isWordChar(c) || c == '.'; });
}

bool CSyntax::isAlignment(std::uint64_t value) {
  return value != 0 && value <= (std::uint64_t{1} << 28) && (value & (value - 1)) == 0;
}

bool CSyntax::fitsHeaderName(std::string_view text) {
  // Before C23 a compiler may read "??=" and its kin as other characters, even in a header name.
  for (std::size_t at = text.find("??"); at != std::string_view::npos;
       at = text.find("??", at + 1)) {
    if (at + 2 < text.size() &&
        std::string_view("=/'()!<>-").find(text[at + 2]) != std::string_view::npos)
      return false;
  }
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || byte < 0x20 || byte == 0x7F;
  });
}

std::string CSyntax::assemblerString(std::string_view text) {
  // Octal escapes mean the same to GNU as and LLVM's assembler; a C string literal then needs
  // the backslash twice. Escaping "?" also keeps trigraphs out.
  std::string literal;
  for (char c : text) {
    if (isWordChar(c) || std::string_view("/._-+:~").find(c) != std::string_view::npos) {
      literal += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    literal += "\\\\";
    literal += static_cast<char>('0' + (byte >> 6));
    literal += static_cast<char>('0' + ((byte >> 3) & 7));
    literal += static_cast<char>('0' + (byte & 7));
  }
  return literal;
}

}  // namespace brontel
