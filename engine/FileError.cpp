/*
 * Turns file failures into errors with a readable message. A FileFailure has its operation mapped
 * to a kind and its code to a reason, then takes the same private constructor as the named
 * factories. The German text is made at once for what(); other languages are worded on demand from
 * the stored parts.
 */
#include "FileError.h"

namespace brontel {

namespace {

std::string germanText(FileError::Kind kind, std::string_view path, std::string_view reason) {
  return Messages::fileFailed(kind, path, reason);
}

FileError::Kind kindOf(FileOperation operation) {
  switch (operation) {
    case FileOperation::Open:
      return FileError::Kind::Open;
    case FileOperation::Create:
      return FileError::Kind::Create;
    case FileOperation::Read:
      return FileError::Kind::Read;
    case FileOperation::Write:
      // Write leaves the switch for the return below, which also catches any operation without a
      // case of its own.
      break;
  }
  return FileError::Kind::Write;
}

// The system's own text for its errors; ours for what the file layer itself refuses.
std::string reasonOf(std::error_code code) {
  if (code == FileRefusal::NotRegular) return std::string(Messages::kNotRegular);
  if (code == FileRefusal::EndedEarly) return std::string(Messages::kEndedEarly);
  return code.message();
}

}  // namespace

// The base is built before the members, so the text is made from the parameters. The copies in
// path_ and reason_ let message() word the error again after the caller's strings are gone.
FileError::FileError(Kind kind, std::string_view path, std::string_view reason)
    : std::runtime_error(germanText(kind, path, reason)),
      kind_(kind),
      path_(path),
      reason_(reason) {}

FileError::FileError(const FileFailure& failure)
    : FileError(kindOf(failure.operation()), failure.path(), reasonOf(failure.code())) {}

std::string FileError::message(Messages::Language language) const {
  // NothingToSave gives the what() text for every language.
  if (kind_ == Kind::NothingToSave || language == Messages::Language::German) return what();
  return Messages::fileFailed(kind_, path_, reason_, language);
}

FileError FileError::cannotOpen(std::string_view path, std::string_view reason) {
  return {Kind::Open, path, reason};
}

FileError FileError::cannotCreate(std::string_view path, std::string_view reason) {
  return {Kind::Create, path, reason};
}

FileError FileError::readFailed(std::string_view path, std::string_view reason) {
  return {Kind::Read, path, reason};
}

FileError FileError::writeFailed(std::string_view path, std::string_view reason) {
  return {Kind::Write, path, reason};
}

FileError FileError::nothingToSave() { return {Kind::NothingToSave, {}, {}}; }

}  // namespace brontel
