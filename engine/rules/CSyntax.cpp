#include "rules/CSyntax.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "rules/FileKind.h"
#include "text/AsciiCase.h"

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
    "asm",
};

// What the C text declares or uses besides the array names: <stdint.h> and main; the descriptor
// types come from the file-kind table.
constexpr std::string_view kTakenNames[] = {
    "int8_t",
    "int16_t",
    "int32_t",
    "int64_t",
    "uint8_t",
    "uint16_t",
    "uint32_t",
    "uint64_t",
    "int_least8_t",
    "int_least16_t",
    "int_least32_t",
    "int_least64_t",
    "uint_least8_t",
    "uint_least16_t",
    "uint_least32_t",
    "uint_least64_t",
    "int_fast8_t",
    "int_fast16_t",
    "int_fast32_t",
    "int_fast64_t",
    "uint_fast8_t",
    "uint_fast16_t",
    "uint_fast32_t",
    "uint_fast64_t",
    "intptr_t",
    "uintptr_t",
    "intmax_t",
    "uintmax_t",
    "INT8_MIN",
    "INT16_MIN",
    "INT32_MIN",
    "INT64_MIN",
    "INT8_MAX",
    "INT16_MAX",
    "INT32_MAX",
    "INT64_MAX",
    "UINT8_MAX",
    "UINT16_MAX",
    "UINT32_MAX",
    "UINT64_MAX",
    "INT_LEAST8_MIN",
    "INT_LEAST16_MIN",
    "INT_LEAST32_MIN",
    "INT_LEAST64_MIN",
    "INT_LEAST8_MAX",
    "INT_LEAST16_MAX",
    "INT_LEAST32_MAX",
    "INT_LEAST64_MAX",
    "UINT_LEAST8_MAX",
    "UINT_LEAST16_MAX",
    "UINT_LEAST32_MAX",
    "UINT_LEAST64_MAX",
    "INT_FAST8_MIN",
    "INT_FAST16_MIN",
    "INT_FAST32_MIN",
    "INT_FAST64_MIN",
    "INT_FAST8_MAX",
    "INT_FAST16_MAX",
    "INT_FAST32_MAX",
    "INT_FAST64_MAX",
    "UINT_FAST8_MAX",
    "UINT_FAST16_MAX",
    "UINT_FAST32_MAX",
    "UINT_FAST64_MAX",
    "INTPTR_MIN",
    "INTPTR_MAX",
    "UINTPTR_MAX",
    "INTMAX_MIN",
    "INTMAX_MAX",
    "UINTMAX_MAX",
    "PTRDIFF_MIN",
    "PTRDIFF_MAX",
    "SIG_ATOMIC_MIN",
    "SIG_ATOMIC_MAX",
    "SIZE_MAX",
    "WCHAR_MIN",
    "WCHAR_MAX",
    "WINT_MIN",
    "WINT_MAX",
    "INT8_C",
    "INT16_C",
    "INT32_C",
    "INT64_C",
    "UINT8_C",
    "UINT16_C",
    "UINT32_C",
    "UINT64_C",
    "INTMAX_C",
    "UINTMAX_C",
    "INT8_WIDTH",
    "INT16_WIDTH",
    "INT32_WIDTH",
    "INT64_WIDTH",
    "UINT8_WIDTH",
    "UINT16_WIDTH",
    "UINT32_WIDTH",
    "UINT64_WIDTH",
    "INTPTR_WIDTH",
    "UINTPTR_WIDTH",
    "INTMAX_WIDTH",
    "UINTMAX_WIDTH",
    "PTRDIFF_WIDTH",
    "SIZE_WIDTH",
    "WCHAR_WIDTH",
    "WINT_WIDTH",
    "SIG_ATOMIC_WIDTH",
    "main",
};

// C++ keywords and alternative tokens that are no C keyword.
constexpr std::string_view kCppKeywords[] = {
    "and",       "and_eq",       "bitand",   "bitor",     "catch",    "char8_t",
    "char16_t",  "char32_t",     "class",    "compl",     "concept",  "consteval",
    "constinit", "const_cast",   "co_await", "co_return", "co_yield", "decltype",
    "delete",    "dynamic_cast", "explicit", "export",    "friend",   "mutable",
    "namespace", "new",          "noexcept", "not",       "not_eq",   "operator",
    "or",        "or_eq",        "private",  "protected", "public",   "reinterpret_cast",
    "requires",  "static_cast",  "template", "this",      "throw",    "try",
    "typeid",    "typename",     "using",    "virtual",   "wchar_t",  "xor",
    "xor_eq",
};

constexpr std::string_view kStandardHeaders[] = {
    "assert.h",    "complex.h",  "ctype.h",   "errno.h",     "fenv.h",   "float.h",
    "inttypes.h",  "iso646.h",   "limits.h",  "locale.h",    "math.h",   "setjmp.h",
    "signal.h",    "stdalign.h", "stdarg.h",  "stdatomic.h", "stdbit.h", "stdbool.h",
    "stdckdint.h", "stddef.h",   "stdint.h",  "stdio.h",     "stdlib.h", "stdnoreturn.h",
    "string.h",    "tgmath.h",   "threads.h", "time.h",      "uchar.h",  "wchar.h",
    "wctype.h",
};

constexpr CSyntax::NoByteSection kNoByteSections[] = {
    {".bss", ".gnu.linkonce.b."},   {".sbss", ".gnu.linkonce.sb."},  {".lbss", ".gnu.linkonce.lb."},
    {".tbss", ".gnu.linkonce.tb."}, {".tdata", ".gnu.linkonce.td."}, {".noinit", ""},
};

constexpr std::string_view kNoByteMachO[] = {"__bss", "__common", "__thread_bss", "__thread_data",
                                             "__thread_vars"};

template <typename List>
bool listed(const List& list, std::string_view name) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

// A section name of ELF or COFF, or one half of a Mach-O pair.
bool isPlainSection(std::string_view name) {
  if (name.empty() || isDigit(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return isWordChar(c) || c == '.'; });
}

// A "segment,section" pair of plain names, of any length.
bool isMachOPair(std::string_view name) {
  const std::size_t comma = name.find(',');
  return comma != std::string_view::npos && isPlainSection(name.substr(0, comma)) &&
         isPlainSection(name.substr(comma + 1));
}

}  // namespace

bool CSyntax::isIdentifierChar(char c) { return isWordChar(c); }

bool CSyntax::isArrayName(std::string_view name, bool includedFromCpp) {
  if (name.empty() || isDigit(name.front())) return false;
  if (!std::all_of(name.begin(), name.end(), isWordChar)) return false;
  if (listed(kKeywords, name) || listed(kTakenNames, name)) return false;
  for (FileKind kind : allFileKinds()) {
    if (textsOf(kind).typeName == name) return false;
  }
  return !includedFromCpp || !listed(kCppKeywords, name);
}

std::string CSyntax::identifierFromStem(std::string_view stem) {
  std::string name;
  if (!stem.empty() && isDigit(stem.front())) name += '_';
  for (char c : stem) name += isWordChar(c) ? c : '_';
  return name;
}

bool CSyntax::isSectionName(std::string_view name) {
  return isPlainSection(name) || isMachOSection(name);
}

bool CSyntax::isMachOSection(std::string_view name) {
  if (!isMachOPair(name)) return false;
  const std::size_t comma = name.find(',');
  return comma <= kMachONameLimit && name.size() - comma - 1 <= kMachONameLimit;
}

CSyntax::SectionProblem CSyntax::sectionProblem(std::string_view name) {
  if (isMachOPair(name) && !isMachOSection(name)) return SectionProblem::MachOTooLong;
  if (!isSectionName(name)) return SectionProblem::Characters;
  return holdsNoBytes(name) ? SectionProblem::HoldsNoBytes : SectionProblem::None;
}

std::span<const CSyntax::NoByteSection> CSyntax::noByteSections() { return kNoByteSections; }

std::span<const std::string_view> CSyntax::noByteMachOSections() { return kNoByteMachO; }

bool CSyntax::holdsNoBytes(std::string_view section) {
  if (isMachOSection(section)) {
    return listed(kNoByteMachO, section.substr(section.find(',') + 1));
  }
  return std::any_of(
      std::begin(kNoByteSections), std::end(kNoByteSections), [&](const NoByteSection& refused) {
        const std::string_view name = refused.name;
        const bool child = section.starts_with(name) && section.size() > name.size() &&
                           section[name.size()] == '.';
        return section == name || child ||
               (!refused.linkOnce.empty() && section.starts_with(refused.linkOnce));
      });
}

bool CSyntax::isAlignment(std::uint64_t value) {
  return value != 0 && value <= kMaxAlignment && (value & (value - 1)) == 0;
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

bool CSyntax::fitsEmbedName(std::string_view text) {
  return fitsHeaderName(text) && !text.ends_with('\\');
}

std::string_view CSyntax::shadowedHeader(std::string_view fileName) {
  for (std::string_view header : kStandardHeaders) {
    if (equalsIgnoringAsciiCase(fileName, header)) return header;
  }
  for (FileKind kind : allFileKinds()) {
    const std::string_view header = textsOf(kind).includeFile;
    if (!header.empty() && equalsIgnoringAsciiCase(fileName, header)) return header;
  }
  return {};
}

namespace {

void appendOctal(std::string& literal, char c) {
  const auto byte = static_cast<unsigned char>(c);
  literal += static_cast<char>('0' + (byte >> 6));
  literal += static_cast<char>('0' + ((byte >> 3) & 7));
  literal += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string CSyntax::cString(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
      literal += c;
    } else {
      literal += '\\';
      appendOctal(literal, c);
    }
  }
  return literal + '"';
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
    literal += "\\\\";
    appendOctal(literal, c);
  }
  return literal;
}

}  // namespace brontel
