#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "Messages.h"
#include "stream/FileFailure.h"

namespace brontel {

// A failed file operation; what() is the message the windows show, naming the file, and
// message() words it in any language.
class FileError : public std::runtime_error {
 public:
  using Kind = FileErrorKind;

  // The failure of the file layer below, worded for people.
  explicit FileError(const FileFailure& failure);

  Kind kind() const noexcept { return kind_; }
  std::string message(Messages::Language language) const;

  static FileError cannotOpen(std::string_view path, std::string_view reason);
  static FileError cannotCreate(std::string_view path, std::string_view reason);
  static FileError readFailed(std::string_view path, std::string_view reason);
  static FileError writeFailed(std::string_view path, std::string_view reason);
  static FileError nothingToSave();

 private:
  FileError(Kind kind, std::string_view path, std::string_view reason);

  Kind kind_;
  std::string path_;
  std::string reason_;
};

}  // namespace brontel
