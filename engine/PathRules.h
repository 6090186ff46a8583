#pragma once

#include <string>
#include <string_view>

namespace brontel {

// Takes a source path apart: the characters in `separators` end its folder part.
class PathRules {
 public:
  explicit PathRules(std::string separators) : separators_(std::move(separators)) {}

  // "\\", ":" and "/": the separators that Windows accepts.
  static PathRules windows() { return PathRules("\\:/"); }
  static PathRules posix() { return PathRules("/"); }
  static PathRules native();

  // The folder part, its last separator included; empty for a bare name.
  std::string_view folder(std::string_view path) const;
  // From the last "." after the last separator, dot included, case as typed; empty without one.
  std::string sourceExtension(std::string_view path) const;
  // The file-name part, with only "A" to "Z" lower-cased, and each control character and a last
  // backslash as "?".
  std::string displayName(std::string_view path) const;
  // The file-name part up to its last ".", case as typed; a leading "." starts no extension.
  std::string stem(std::string_view path) const;

 private:
  std::string_view fileName(std::string_view path) const;

  std::string separators_;
};

}  // namespace brontel
