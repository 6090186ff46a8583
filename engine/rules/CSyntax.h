#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brontel {

// The rules for what a user may put into generated C text.
namespace CSyntax {
// Letters, digits and "_", not starting with a digit; no C keyword (C23 and GNU C's asm
// included), no name of <stdint.h>, no descriptor type and not main. Where a header is
// written, which C++ may include, no C++ keyword either.
bool isArrayName(std::string_view name, bool includedFromCpp = false);
// A letter, a digit or "_".
bool isIdentifierChar(char c);
// A file stem made into an identifier: every character outside [A-Za-z0-9_] becomes "_", and a
// leading digit gets a "_" in front. "snd-1" gives "snd_1", "2logo" gives "_2logo".
std::string identifierFromStem(std::string_view stem);
// A plain section name such as ".ExtFlash" or "ExtFlashSection" (ELF, COFF): letters,
// digits, "_" and ".", not starting with a digit; or a Mach-O "segment,section" pair of two
// such names of at most 16 characters each.
bool isSectionName(std::string_view name);
bool isMachOSection(std::string_view name);
// What is wrong with a section name for the table, in the order it is checked.
enum class SectionProblem { None, Characters, MachOTooLong, HoldsNoBytes };
SectionProblem sectionProblem(std::string_view name);
// The longest Mach-O segment or section name.
inline constexpr std::size_t kMachONameLimit = 16;
// An ELF section that holds no bytes, is thread-local or is never loaded, and the prefix of its
// .gnu.linkonce. siblings, which the usual linker scripts put into it.
struct NoByteSection {
  std::string_view name;
  std::string_view linkOnce;  // empty: none
};
std::span<const NoByteSection> noByteSections();
std::span<const std::string_view> noByteMachOSections();
// A section that ELF assemblers and the usual linker scripts keep without bytes, thread-local or
// never loaded: those of noByteSections() with their ".NAME." children and their linkonce
// siblings; on Mach-O the zero-fill and thread-local sections of noByteMachOSections(). A table
// there would read as zeros.
bool holdsNoBytes(std::string_view section);
// An alignment for __attribute__((aligned(N))): a power of two up to kMaxAlignment.
bool isAlignment(std::uint64_t value);
inline constexpr std::uint64_t kMaxAlignment = std::uint64_t{1} << 28;
// Text that can stand between the quotes of #include or #embed: no quote, no control character
// and no trigraph such as "?" "?=".
bool fitsHeaderName(std::string_view text);
// Text that #embed can name: a header name that does not end in a backslash, which would
// escape the closing quote.
bool fitsEmbedName(std::string_view text);
// The standard C header (C23, which C++23 includes as well) or the kinds' library header that
// a header of this file name would shadow on the include path, compared without regard to
// case; empty where it shadows none.
std::string_view shadowedHeader(std::string_view fileName);
// The text of a C string literal whose value, given to the assembler as a quoted string, is
// `text`: every byte but letters, digits and / . _ - + : ~ as an octal escape.
std::string assemblerString(std::string_view text);
// The text of a C string literal whose value is `text`, any byte: printable ASCII as it is, and
// quotes, backslashes, "?" (trigraphs), control characters and bytes above 127 as three-digit
// octal escapes, which never take the next character into them.
std::string cString(std::string_view text);
}  // namespace CSyntax

}  // namespace brontel
