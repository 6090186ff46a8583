#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace brontel {

// A failed file operation; what() is the message shown to the user, naming the file.
class FileError : public std::runtime_error {
 public:
  enum class Kind { Open, Create, Read, Write, NothingToSave };

  FileError(Kind kind, const std::string& message);

  Kind kind() const noexcept { return kind_; }

  static FileError cannotOpen(std::string_view path, std::string_view reason);
  static FileError cannotCreate(std::string_view path, std::string_view reason);
  static FileError readFailed(std::string_view path, std::string_view reason);
  static FileError writeFailed(std::string_view path, std::string_view reason);
  static FileError nothingToSave();

 private:
  Kind kind_;
};

}  // namespace brontel
