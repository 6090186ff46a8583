/*
 * Builds the user-visible texts, each as a new string, with no state kept between calls. Most
 * functions paste their arguments into a fixed sentence through joinText, while paths, asset names
 * and rejected array names pass through shown() first, which escapes what a terminal or window
 * must not receive raw. fileFailed picks its words by error kind and language; several other
 * functions return only a reason, which fits behind such a sentence.
 */
#include "Messages.h"

#include <array>

#include "rules/FileKind.h"
#include "text/HexDigits.h"
#include "text/TextJoin.h"
#include "text/Utf8.h"

namespace brontel {

namespace {

// What stands before the path, between the path and the reason, per language; in the order of
// FileErrorKind. The windows keep the design's quoting, the CLI quotes every name alike.
struct FileTexts {
  // Views of string literals, so the tables own no memory and can be constexpr.
  std::string_view before, after;
};
// joinText adds no separators, so each `after` ends with the blank that stands before the reason.
// The second row with path a.c and reason R gives: Datei "a.c" kann nicht erstellt werden. R
constexpr std::array<FileTexts, 4> kGerman = {{
    {"Datei ", " kann nicht geöffnet werden. "},
    {"Datei \"", "\" kann nicht erstellt werden. "},
    {"Datei ", " kann nicht gelesen werden. "},
    {"Datei \"", "\" kann nicht geschrieben werden. "},
}};
// One index serves both tables, so rows have to be added or moved in both together.
constexpr std::array<FileTexts, 4> kEnglish = {{
    {"cannot open '", "': "},
    {"cannot create '", "': "},
    {"cannot read '", "': "},
    {"cannot write '", "': "},
}};

}  // namespace

std::string Messages::fileFailed(FileErrorKind what, std::string_view path, std::string_view reason,
                                 Language language) {
  // The tables hold no row for this kind, so it has to leave before its value is used as an index.
  // Path, reason and language play no part in its text.
  if (what == FileErrorKind::NothingToSave) return nothingToSave();
  // The enum's numeric value is the row, without a range check: a new kind needs a row in both
  // tables or a branch like the one above.
  const FileTexts& texts =
      (language == Language::German ? kGerman : kEnglish)[static_cast<std::size_t>(what)];
  // The string from shown() is a temporary that joinText sees as a view; it lives until the full
  // expression ends, so it is still there when copied.
  return joinText({texts.before, shown(path), texts.after, reason});
}

// Walks the value one UTF-8 sequence at a time: a valid sequence is copied whole, anything else
// becomes an escape per byte. A tab gives \x09 and a stray FF gives \xFF, while a two-byte ü stays
// as it is. A backslash is not doubled, so the result is meant for reading, not for converting
// back.
std::string Messages::shown(std::string_view value) {
  constexpr const char* kDigits = HexDigits::kUpper;
  std::string text;
  // Enough when nothing is escaped; an escape turns one byte into four, and the string then grows
  // by itself.
  text.reserve(value.size());
  for (std::size_t at = 0; at < value.size();) {
    const std::size_t length = utf8SequenceLength(value, at);
    const auto byte = static_cast<unsigned char>(value[at]);
    // A length of 0 marks a byte that starts no valid sequence. The comparisons use the unsigned
    // value, because a signed char from 0x80 up would be negative and count as below 0x20.
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      text += "\\x";
      text += kDigits[byte >> 4];
      text += kDigits[byte & 15];
      // Only one byte is skipped, so the byte after a bad one gets its own chance: C3 41 comes out
      // as \xC3 followed by A.
      ++at;
      continue;
    }
    text.append(value.substr(at, length));
    at += length;
  }
  return text;
}

std::string Messages::nothingToSave() {
  return "Keine Bytes zum Speichern: zuerst ein C-File konvertieren.";
}

std::string Messages::tableInAsset(std::string_view form, std::string_view asset) {
  return joinText({"its table (--table-form ", form,
                   ") holds no bytes of its own: the compiler reads them from '", shown(asset),
                   "'; to-bin reads no file that a text names, so take that file itself"});
}

std::string Messages::brokenStringTable(std::string_view table, std::uint64_t headLine,
                                        std::uint64_t line, bool textEnded) {
  const std::string where = std::to_string(line);
  return joinText({"the string table ", table, " that begins on line ", std::to_string(headLine),
                   textEnded ? " has no last line '\";' before the text ends after line "
                             : " is not in Brontel's layout on line ",
                   where,
                   ", where each line holds string literals of \\xAB escapes alone (the "
                   "last ending with '\";'); convert the asset again, or restore that line"});
}

std::string Messages::strayStringLine(std::uint64_t line) {
  return joinText({"line ", std::to_string(line),
                   " holds string literals of \\xAB escapes alone, outside any string table in "
                   "Brontel's layout, so their bytes would be lost; convert the asset again, or "
                   "restore the lines before it up to the table's head"});
}

std::string Messages::overlongStringLine(std::uint64_t line, std::size_t limit) {
  return joinText({"line ", std::to_string(line), " is longer than ", std::to_string(limit),
                   " characters and holds \\xAB escapes, which to-bin reads only in string "
                   "tables of shorter lines; convert the asset again, or split that line"});
}

std::string Messages::notElf() { return "not an ELF file"; }

std::string Messages::noSymbolTable() {
  return "it holds no symbol table (stripped), so no table can be found by its name: check the "
         "ELF file that the linker wrote, before strip";
}

std::string Messages::noLoadableSection() {
  return "no section of it is loaded, so a raw image has no start: give --base";
}

// The offset is printed in decimal: format ELF, offset 52 and what R give "damaged ELF file at
// offset 52: R".
std::string Messages::damagedImage(std::string_view format, std::uint64_t offset,
                                   std::string_view what) {
  return joinText({"damaged ", format, " file at offset ", std::to_string(offset), ": ", what});
}

std::string Messages::relocatableElf() {
  return "a relocatable object (ET_REL), whose sections have no addresses yet: check the ELF file "
         "that the linker wrote";
}

std::string Messages::bigEndianElf() {
  return "a big-endian ELF file, which check does not read: it reads the little-endian ELF files "
         "of Arm Cortex-M and x86 programs";
}

// A rejected name may hold any bytes, so it is escaped before it is quoted. The descriptor types
// come from descriptorTypeList(), which keeps this sentence in step with that list.
std::string Messages::invalidArrayName(std::string_view name) {
  return joinText({"Der Name \"", shown(name),
                   "\" ist kein gültiger C-Bezeichner: erlaubt sind Buchstaben, Ziffern und _, "
                   "keine Ziffer am Anfang, kein C-Schlüsselwort und kein Name, den der C-Text "
                   "selbst braucht (uint8_t und die anderen Namen aus <stdint.h>, ",
                   descriptorTypeList(), ", main)."});
}

std::string Messages::selectionTooLarge(std::size_t lines, std::size_t limit) {
  return joinText({"Die Auswahl ist zu groß zum Kopieren: ", std::to_string(lines),
                   " Zeilen, höchstens ", std::to_string(limit),
                   ". Mit [Save] als C-File speichern."});
}

std::string Messages::clipboardFailed() {
  return "Die Zwischenablage ist belegt: bitte noch einmal kopieren.";
}

std::string Messages::outOfMemory(Language language) {
  return language == Language::German ? "Zu wenig Arbeitsspeicher." : "out of memory";
}

}  // namespace brontel
