#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace brontel {

// Takes a source path apart: the characters in `separators` end its folder part.
class PathRules {
 public:
  explicit PathRules(std::string separators, bool devices = false)
      : separators_(std::move(separators)), devices_(devices) {}

  // "\\", ":" and "/": the separators that Windows accepts; and its device names.
  static PathRules windows() { return PathRules("\\:/", true); }
  static PathRules posix() { return PathRules("/"); }
  static PathRules native();

  // Names are UTF-8 everywhere in Brontel; Windows would read a plain string in its ANSI code
  // page, so std::filesystem gets and gives them as UTF-8 explicitly.
  static std::filesystem::path toFilesystem(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  }
  static std::string fromFilesystem(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }

  // The folder part, its last separator included; empty for a bare name.
  std::string_view folder(std::string_view path) const;
  // From the last "." after the last separator, dot included, case as typed; empty without one.
  std::string sourceExtension(std::string_view path) const;
  // The file-name part, with only "A" to "Z" lower-cased, and as "?" each control character, each
  // byte that is not part of valid UTF-8, and a last backslash.
  std::string displayName(std::string_view path) const;
  // The file-name part up to its last ".", case as typed; a leading "." starts no extension.
  std::string stem(std::string_view path) const;

  // Whether the path names a device rather than a file: on Windows NUL, CON, PRN, AUX, CONIN$,
  // CONOUT$, COM1 to COM9 and LPT1 to LPT9 in any case, in any folder, also with an extension
  // ("nul.c") or trailing spaces and colons; and the \\.\ device paths.
  bool namesDevice(std::string_view path) const;
  // The file-name part, as it is.
  std::string_view fileName(std::string_view path) const;

 private:
  std::string separators_;
  bool devices_;  // whether some names are devices, not files
};

}  // namespace brontel
