#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "FileErrorKind.h"

namespace brontel {

// Every text the engine shows to a user: German for the windows, as designed, and English for
// the CLI, like its help. The CLI's own usage texts live in the CLI.
namespace Messages {
enum class Language { German, English };

// "Datei x kann nicht geöffnet werden. <reason>" or "cannot open 'x': <reason>"; the text of
// nothing to save for that kind.
std::string fileFailed(FileErrorKind what, std::string_view path, std::string_view reason,
                       Language language = Language::German);

// A name or value as a message shows it: each control character and each byte that is not
// part of valid UTF-8 as \xHH, so that no name can move the cursor or forge a line.
std::string shown(std::string_view value);

std::string nothingToSave();
// Why a text of the incbin or embed form gives no bytes, as a file error's reason.
std::string tableInAsset(std::string_view form, std::string_view asset);
// Why a string table that begins in Brontel's layout on `headLine` gives no bytes: `line` is
// not in that layout, or the text ends there before the table does.
std::string brokenStringTable(std::string_view table, std::uint64_t headLine, std::uint64_t line,
                              bool textEnded);
// Why a line of escape strings alone, outside any string table in Brontel's layout, gives no
// bytes.
std::string strayStringLine(std::uint64_t line);
// Why a line of more than `limit` characters with escape strings in it gives no bytes.
std::string overlongStringLine(std::uint64_t line, std::size_t limit);
// Why a firmware image cannot be read: `format` is damaged at `offset`, where `what` is.
std::string damagedImage(std::string_view format, std::uint64_t offset, std::string_view what);
std::string bigEndianElf();
// A linked ELF file that cannot place tables: no ELF at all, stripped, or without a loaded
// section to start a raw image at.
std::string notElf();
std::string noSymbolTable();
std::string noLoadableSection();
std::string relocatableElf();
std::string invalidArrayName(std::string_view name);
// Copy of more listing lines than the window takes at once.
std::string selectionTooLarge(std::size_t lines, std::size_t limit);
// The system's clipboard took no text.
std::string clipboardFailed();
std::string outOfMemory(Language language = Language::German);

// Reasons of our own, worded like the system's.
inline constexpr std::string_view kNotRegular = "Not a regular file";
inline constexpr std::string_view kEndedEarly = "Stream read error";
// How standard input and output are named in messages and in the C text.
inline constexpr std::string_view kStandardInput = "stdin";
inline constexpr std::string_view kStandardOutput = "stdout";
}  // namespace Messages

}  // namespace brontel
