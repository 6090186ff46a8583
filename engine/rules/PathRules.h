#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace brontel {

// Takes a source path apart: the characters in `separators` end its folder part.
class PathRules {
 public:
  explicit PathRules(std::string separators, bool devices = false, bool foldsCase = false)
      : separators_(std::move(separators)), devices_(devices), foldsCase_(foldsCase) {}

  // "\\", ":" and "/": the separators that Windows accepts; its device names; names that differ
  // only in case name one file.
  static PathRules windows() { return PathRules("\\:/", true, true); }
  static PathRules posix() { return PathRules("/"); }
  // The rules of the system the program runs on; macOS is POSIX whose file systems usually
  // ignore case.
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

  // The form in which two paths are compared for naming one file: "A" to "Z" lower-cased where
  // the file system usually ignores case, else as it is.
  std::string comparedName(std::string path) const;
  // The file dialog's pattern for any file: "*.*" on Windows, where every name matches it; "*"
  // elsewhere, where "*.*" would hide names without a dot.
  std::string_view anyFilePattern() const { return devices_ ? "*.*" : "*"; }

 private:
  std::string separators_;
  bool devices_;    // whether some names are devices, not files
  bool foldsCase_;  // whether names that differ only in case name one file
};

}  // namespace brontel
