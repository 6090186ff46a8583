#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace brontel {

class LineSink;

// The lines and widths of the C text that Brontel writes, described once: the writer writes
// from these, and the reader recognises its own tables by them.
namespace CTextLayout {

// Every line of the text ends so, as the original's did on Windows.
inline constexpr std::string_view kLineEnd = "\r\n";
// Writes kLineEnd at `at`; returns the place after it.
inline char* putLineEnd(char* at) {
  std::memcpy(at, kLineEnd.data(), kLineEnd.size());
  return at + kLineEnd.size();
}
// The length of a line ended by kLineEnd at `text`, or by its LF alone as a reader takes it:
// 0 where no line end stands there.
inline std::size_t lineEndAt(const char* text, std::size_t room) {
  if (room >= 1 && text[0] == kLineEnd.back()) return 1;
  if (room >= kLineEnd.size() && std::string_view(text, kLineEnd.size()) == kLineEnd)
    return kLineEnd.size();
  return 0;
}

inline constexpr std::string_view kSeparator =
    "//--------------------------------------------------------------";

// Every table form's head begins so: "const uint8_t NAME_Table[]", then the attribute.
inline constexpr std::string_view kTableType = "const uint8_t ";
inline constexpr std::string_view kTableSuffix = "_Table";
inline constexpr std::string_view kTableBrackets = "[]";
// A declaration before a definition: "extern " + what it declares + ";".
inline constexpr std::string_view kExtern = "extern ";
inline constexpr std::string_view kDeclarationEnd = ";";

// The table forms as templates: literal lines, where "{slot}" stands for a value that
// renderTemplate fills in (a lone "{" is the C text's own), and the body, the byte rows or escape
// lines, where kBodySlot stands. The reader matches the string form's lines by the same
// template.
inline constexpr std::string_view kBodySlot = "{body}";
// The list form: rows of kRowEntries "0xAB," entries.
inline constexpr std::string_view kListTemplate[] = {"{head}{attribute} = {", kBodySlot, "};"};
inline constexpr std::size_t kRowEntries = 16;
// The string form: lines of a '"', up to kStringLineBytes escapes "\xAB" and a '"', the last
// one '";'.
inline constexpr std::string_view kStringTemplate[] = {
    "#if defined(__GNUC__) || defined(__clang__)",
    "#pragma GCC diagnostic push",
    "#pragma GCC diagnostic ignored \"-Woverlength-strings\"",
    "#endif",
    "{head}{attribute} =",
    kBodySlot,
    "#if defined(__GNUC__) || defined(__clang__)",
    "#pragma GCC diagnostic pop",
    "#endif",
};
inline constexpr std::size_t kStringLineBytes = 64;
// What the reader matches of the forms: the lines around the string form's head and body, and
// how the heads end after "{head}{attribute}".
inline constexpr auto kStringPrologue = std::span(kStringTemplate).first<4>();
inline constexpr auto kStringEpilogue = std::span(kStringTemplate).last<3>();
inline constexpr std::string_view kHeadSlots = "{head}{attribute}";
inline constexpr std::string_view kStringHeadEnd = kStringTemplate[4].substr(kHeadSlots.size());
inline constexpr std::string_view kBraceHeadEnd = kListTemplate[0].substr(kHeadSlots.size());
inline constexpr std::string_view kBraceTableEnd = kListTemplate[2];
static_assert(kStringTemplate[4].starts_with(kHeadSlots) && kStringTemplate[5] == kBodySlot &&
                  kListTemplate[0].starts_with(kHeadSlots),
              "the reader finds the head and the body where the templates put them");
// How a stop for the compiler begins: "#error \"" and its words.
inline constexpr std::string_view kErrorStart = "#error \"";
inline constexpr char kQuote = '"';
inline constexpr std::string_view kStringTableEnd = "\";";
// One byte of the list form and one of the string form, as written: "_" where its two hex
// digits go, from kDigitsAt. The list form's "x" is read in either case, as the byte-literal
// rule reads it ("X" in kEntryRead); the string form's only as written, as C takes it.
inline constexpr char kEntry[] = "0x__,";
inline constexpr char kEntryRead[] = "0X__,";
inline constexpr char kEscapeEntry[] = "\\x__";
inline constexpr std::size_t kDigitsAt = 2;
inline constexpr std::size_t kEntryChars = sizeof kEntry - 1;         // "0xAB,"
inline constexpr std::size_t kEscapeChars = sizeof kEscapeEntry - 1;  // "\xAB"
inline constexpr std::string_view kEscape{kEscapeEntry, kDigitsAt};   // "\x"

// The digit comment before the incbin and embed tables, which a compiler cache keys on.
inline constexpr std::string_view kDigestNote = "asset XXH3-64 ";
// The embed form: its table, the check of its size, and its stop without #embed. An empty
// brace list is no valid C before C23, nor C++: if_empty(0).
inline constexpr std::string_view kEmbedTemplate[] = {
    "#if defined(__has_embed)",
    "// asset XXH3-64 {digest}",
    "{head}{attribute} = {",
    "#embed \"{path}\" if_empty(0)",
    "};",
    "#if defined(__cplusplus)",
    "static_assert(sizeof {table} == {count}, \"{changed}\");",
    "#else",
    "_Static_assert(sizeof {table} == {count}, \"{changed}\");",
    "#endif",
    "#else",
    "#error \"{table}: --table-form embed needs a compiler with C23 #embed; convert with "
    "--table-form incbin, string or list\"",
    "#endif",
};
inline constexpr std::string_view kEmbedStart =
    kEmbedTemplate[3].substr(0, kEmbedTemplate[3].find("{path}"));
inline constexpr std::string_view kEmbedEnd =
    kEmbedTemplate[3].substr(kEmbedTemplate[3].find("{path}") + 6);
static_assert(kEmbedTemplate[1].substr(3, kDigestNote.size()) == kDigestNote &&
                  kEmbedStart == "#embed \"" && kEmbedTemplate[2] == kListTemplate[0] &&
                  kEmbedTemplate[4] == kListTemplate[2],
              "the embed form's head, end and digest note are the list form's and the incbin's");

// The table's attribute after its head, for a section, an alignment or both, by ", ".
inline constexpr std::string_view kAttributeTemplate = " __attribute__(({parts}))";
inline constexpr std::string_view kSectionAttribute = "section(\"{section}\")";
inline constexpr std::string_view kAlignAttribute = "aligned({align})";
inline constexpr std::string_view kAttributeSeparator = ", ";
// The words of the assembler's and the compiler's stop where an asset's size changed.
inline constexpr std::string_view kSizeChangedTemplate =
    "{table}: the asset's size changed since it was converted; convert it again";

// What the incbin form's lines take from each object format it is assembled for.
struct IncbinTarget {
  std::string_view defaultSection;  // before the table's name: ".rodata." or "" for Mach-O
  std::string_view sectionFlags;
  std::string_view sizeCheck;  // the assemblers that can evaluate ". - table" in inline assembly
  bool elf;
  bool pushesSection;  // else the section ends with ".text", which both compilers expect
};
inline constexpr IncbinTarget kElfIncbin = {
    ".rodata.", ",\\\"a\\\",%progbits", "!defined(__clang__) || __clang_major__ >= 19", true, true};
inline constexpr IncbinTarget kCoffIncbin = {
    ".rdata$", ",\\\"dr\\\"", "!defined(__clang__) || __clang_major__ >= 19", false, false};
inline constexpr IncbinTarget kMachOIncbin = {"", "", "__clang_major__ >= 19", false, true};

// The incbin form: the assembler's lines for each object format, chosen by the compiler, and
// the stop elsewhere. {elf}, {coff} and {machO} are where each format's lines go.
inline constexpr std::string_view kIncbinTemplate[] = {
    "#if defined(__GNUC__) && defined(__ELF__)",
    "{elf}",
    "#elif (defined(__GNUC__) || defined(__clang__)) && defined(_WIN32)",
    "{coff}",
    "#elif defined(__clang__) && defined(__APPLE__) && defined(__MACH__)",
    "{machO}",
    "#else",
    "#error \"{table}: --table-form incbin needs GCC, Clang or Arm Compiler 6 on an ELF, COFF or "
    "Mach-O target; convert with --table-form string or list\"",
    "#endif",
};
// COFF's lines: i686 Windows puts "_" before every C name.
inline constexpr std::string_view kIncbinCoffTemplate[] = {
    "#if defined(__i386__) || defined(_M_IX86)", "{underscored}", "#else", "{plain}", "#endif",
};
// The __asm__ statement that defines {symbol}, the table's name as the assembler sees it. An
// asset that grew or shrank since the conversion stops the assembler with words that say so
// where it can evaluate ". - table" in inline assembly ({sizeCheck}); elsewhere .org alone stops
// a grown one. {elf} marks the lines of ELF alone, {sized} those of an asset that has bytes.
inline constexpr std::string_view kIncbinAsmTemplate[] = {
    "__asm__(",
    "  \"  /* asset XXH3-64 {digest} */\\n\"",
    "  \"  {directive} {section}{flags}\\n\"",
    "  \"  .globl {symbol}\\n\"",
    "  \"  .type {symbol}, %object\\n\"{elf}",
    "  \"  .balign {align}\\n\"",
    "  \"{symbol}:\\n\"",
    "  \"  .incbin \\\"{path}\\\"\\n\"",
    "#if {sizeCheck}{sized}",
    "  \"  .if . - {symbol} - {count}\\n\"{sized}",
    "  \"  .error \\\"{changed}\\\"\\n\"{sized}",
    "  \"  .endif\\n\"{sized}",
    "#endif{sized}",
    "  \"  .org {symbol} + {count}\\n\"",
    "  \"  .size {symbol}, . - {symbol}\\n\"{elf}",
    "  \"  {sectionEnd}\");",
};
// Where a --section does not suit a target: its stop instead of its lines.
inline constexpr std::string_view kIncbinElfSectionStop[] = {
    "#error \"{table}: --section SEGMENT,SECTION is for Mach-O; give ELF and COFF targets a "
    "section "
    "name\"",
};
inline constexpr std::string_view kIncbinMachOSectionStop[] = {
    "#error \"{table}: Mach-O needs --section SEGMENT,SECTION such as __TEXT,__const\"",
};
inline constexpr std::string_view kMachODefaultSection = "__TEXT,__const";
// The asset's line, as the reader knows it: around the path as the assembler reads it.
inline constexpr std::string_view kIncbinStart =
    kIncbinAsmTemplate[7].substr(0, kIncbinAsmTemplate[7].find("{path}"));
inline constexpr std::string_view kIncbinEnd =
    kIncbinAsmTemplate[7].substr(kIncbinAsmTemplate[7].find("{path}") + 6);
static_assert(kIncbinAsmTemplate[1].substr(8, kDigestNote.size()) == kDigestNote &&
                  kIncbinStart.ends_with(".incbin \\\"") &&
                  kIncbinAsmTemplate[7].find("{path}") != std::string_view::npos,
              "the reader finds the asset's line, and the digest note is the embed form's");

// The fixed blocks of the text as templates: literal lines, where "{slot}" stands for a value
// that renderTemplate fills in, and a lone "{" is the C text's own.
inline constexpr std::string_view kAuthorTemplate[] = {
    kSeparator, "// Autor    : QK", "// EMail    : {email}", "// Web      : {web}", kSeparator, "",
    "",
};
inline constexpr std::string_view kIncludeTemplate[] = {
    kSeparator, "// Includes", kSeparator, "#include \"{prefix}{include}\"", "", "",
};
// The fixed format's own text: it says 1.3 whatever the program's version.
inline constexpr std::string_view kFileDataTemplate[] = {
    kSeparator, "// File-Daten", "// erstellt von QK mit Brontel 1.3", "// Source-File : {source}",
    kSeparator,
};
inline constexpr std::string_view kDescriptorTemplate[] = {
    "",
    "",
    kSeparator,
    "{heading}",
    kSeparator,
    "{type} {name} = {",
    "  {table}, {comment}",
    "  {count},         // Anzahl der Bytes",
    "};",
    "",
};
// After a string table too long for MSVC: its stop, which names the table. The reader knows it
// by its guard and by the error's words after the name.
inline constexpr std::string_view kMsvcStopTemplate[] = {
    "#if defined(_MSC_VER) && !defined(__clang__)",
    "#error \"{table}: MSVC takes no string of this size; convert with --table-form list\"",
    "#endif",
};
inline constexpr std::string_view kMsvcGuard = kMsvcStopTemplate[0];
inline constexpr std::string_view kMsvcStringError =
    kMsvcStopTemplate[1].substr(kMsvcStopTemplate[1].find('}') + 1);
static_assert(kMsvcStopTemplate[1].starts_with(kErrorStart) &&
                  kMsvcStopTemplate[1].substr(kErrorStart.size()).starts_with("{table}"),
              "the reader skips the stop's name right after the error's start");

// A value for a template's slot.
// The header beside a C file: its guard around the declarations and the spans.
inline constexpr std::string_view kHeaderTemplate[] = {
    "#ifndef {guard}", "#define {guard}", "", "#include <stdint.h>", "", "",
    "{declarations}",  "{spans}",         "", "#endif  // {guard}",
};
// One asset's declarations in a header, after its include and file-data blocks.
inline constexpr std::string_view kDeclarationsTemplate[] = {
    "#define {size} {count}  // Anzahl der Bytes",
    "{externC}",
    "#define {crc} {crcValue}  // CRC-32 der Bytes (zlib)",
};
// The descriptor's declaration, before the definition or in a header.
inline constexpr std::string_view kDescriptorDeclaration = "extern {type} {name};";
// Declarations that C++ gives C linkage, as a header's and a definition's must agree.
inline constexpr std::string_view kExternCTemplate[] = {
    "#ifdef __cplusplus",
    "extern \"C\" {",
    "#endif",
    "{declarations}",
    "#ifdef __cplusplus",
    "}",
    "#endif",
};
// C++20's views of the tables, where <span> is there. MSVC keeps __cplusplus at 199711L unless
// /Zc:__cplusplus; _MSVC_LANG tells its standard. A freestanding C++ library may have no <span>.
inline constexpr std::string_view kSpansTemplate[] = {
    "#if defined(__cplusplus) && (__cplusplus >= 202002L || "
    "(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L))",
    "#if __has_include(<span>)",
    "#include <cstdint>",
    "#include <span>",
    "{spans}",
    "#endif",
    "#endif",
};
inline constexpr std::string_view kSpanTemplate[] = {
    "inline constexpr std::span<const std::uint8_t, {size}> {span}{{table}, {size}};",
};

// objcopy's three symbols, set by the assembler from the table: the start, one past the last
// asset byte (before the string form's NUL), and the count as an absolute symbol. Mach-O and
// i686 Windows put "_" before every C name.
inline constexpr std::string_view kBinarySymbolsTemplate[] = {
    "#if defined(__GNUC__) || defined(__clang__)",
    "#if defined(__APPLE__) || (defined(_WIN32) && (defined(__i386__) || defined(_M_IX86)))",
    "{underscored}",
    "#else",
    "{plain}",
    "#endif",
    "#else",
    "#error \"{table}: --binary-symbols needs GCC, Clang or Arm Compiler 6, whose assembler "
    "defines the symbols; link objcopy's object instead\"",
    "#endif",
};
inline constexpr std::string_view kBinarySymbolsAsmTemplate[] = {
    "__asm__(",
    "  \"  .globl {start}\\n\"",
    "  \"  .set {start}, {symbol}\\n\"",
    "  \"  .globl {end}\\n\"",
    "  \"  .set {end}, {symbol} + {count}\\n\"",
    "  \"  .globl {size}\\n\"",
    "  \"  .set {size}, {count}\\n\"",
    "  );",
};

// The bundle's index in its C file: the entries by path, and the search for one.
inline constexpr std::string_view kBundleIndexTemplate[] = {
    "",
    kSeparator,
    "// Asset-Index",
    kSeparator,
    "#include <string.h>",
    "#include \"{header}\"",
    "",
    "const BrontelAsset {index}[{count}] = {",
    "{entries}",
    "};",
    "",
    "const BrontelAsset *{find}(const char *path) {",
    "  size_t low = 0;",
    "  size_t high = {count};",
    "  while (low < high) {",
    "    const size_t middle = low + (high - low) / 2;",
    "    const int order = strcmp(path, {index}[middle].path);",
    "    if (order == 0) return &{index}[middle];",
    "    if (order < 0) {",
    "      high = middle;",
    "    } else {",
    "      low = middle + 1;",
    "    }",
    "  }",
    "  return NULL;",
    "}",
    "",
};
// The end of a bundle's C file after the first, whose assets the index names: the header
// declares them, and gives a part without assets a declaration, which every C file needs.
inline constexpr std::string_view kBundlePartTemplate[] = {
    "", kSeparator, "// Asset-Teil {part} von {parts}", kSeparator, "#include \"{header}\"", "",
};
inline constexpr std::string_view kBundleEntryTemplate[] = {
    "  {{path}, {table}, {size}, {crc}},",
};
// The bundle's header: every asset's declarations, then the index's type, count and functions.
// The type is one for every bundle in a program.
inline constexpr std::string_view kBundleHeaderTemplate[] = {
    "#ifndef {guard}",
    "#define {guard}",
    "",
    "#include <stddef.h>",
    "#include <stdint.h>",
    "",
    "",
    "{assets}",
    kSeparator,
    "// Asset-Index",
    kSeparator,
    "#ifndef BRONTEL_ASSET_TYPE",
    "#define BRONTEL_ASSET_TYPE",
    "typedef struct BrontelAsset {",
    "  const char *path;     // Pfad im Ordner, mit /",
    "  const uint8_t *data;  // Daten",
    "  size_t size;          // Anzahl der Bytes",
    "  uint32_t crc32;       // CRC-32 der Bytes (zlib)",
    "} BrontelAsset;",
    "#endif",
    "#define {count} {assetCount}  // Anzahl der Assets",
    "{externC}",
    "{spans}",
    "",
    "#endif  // {guard}",
};
// One asset's declarations in the bundle's header, and the gap after them.
inline constexpr std::string_view kBundleAssetTemplate[] = {"{declarations}", "", ""};
inline constexpr std::string_view kBundleDeclarations[] = {
    "extern const BrontelAsset {index}[];",
    "const BrontelAsset *{find}(const char *path);",
};

// A value for a template's slot; an absent one leaves out every line that names it.
struct TemplateSlot {
  std::string_view name;  // "email", for "{email}"
  std::string_view value;
  bool present = true;
};
// What makes the lines where a line is only "{name}", such as kBodySlot.
struct TemplateBody {
  std::string_view name;
  std::function<void()> make;
};
// `pattern` with its slots filled in from `values`, a slot without a value left as it is.
std::string fillSlots(std::string_view pattern, std::initializer_list<TemplateSlot> values);
// Each line of `lines` to `sink`, with its slots filled in from `values`, a line that names an
// absent slot left out, and each body made where it stands.
void renderTemplate(std::span<const std::string_view> lines,
                    std::initializer_list<TemplateSlot> values, LineSink& sink,
                    std::initializer_list<TemplateBody> bodies = {});

// "const uint8_t NAME_Table[]": the head of the table `table` before its attribute.
std::string tableHead(std::string_view table);
// "extern const uint8_t NAME_Table[];": the table's declaration before its definition.
std::string tableDeclaration(std::string_view table);
// The table named by a head "const uint8_t NAME_Table[]ATTRIBUTE" + `end`, or empty where
// `line` is no such head.
std::string_view tableOfHead(std::string_view line, std::string_view end);
// The table named by a declaration line, or empty.
std::string_view tableOfDeclaration(std::string_view line);

}  // namespace CTextLayout

// The names the C text and its header declare for one array name, made here alone: the
// descriptor NAME, the table NAME_Table, and with a header the count NAME_SIZE, the check value
// NAME_CRC32, C++'s NAME_Span and the include guard BRONTEL_NAME_H.
struct GeneratedNames {
  explicit GeneratedNames(std::string_view arrayName);
  std::string descriptor, table, size, crc, span, guard;
};

// The symbols that objcopy -I binary defines for a file: _binary_X_start, _binary_X_end and
// _binary_X_size, where X is the path as typed with every byte outside A-Z, a-z and 0-9 as "_".
struct BinarySymbols {
  explicit BinarySymbols(std::string_view path);
  std::string start, end, size;
};

}  // namespace brontel
