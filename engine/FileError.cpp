#include "FileError.h"

namespace brontel {

namespace {

std::string germanText(FileError::Kind kind, std::string_view path, std::string_view reason) {
  return Messages::fileFailed(kind, path, reason);
}

FileError::Kind kindOf(os::FileOperation operation) {
  switch (operation) {
    case os::FileOperation::Open:
      return FileError::Kind::Open;
    case os::FileOperation::Create:
      return FileError::Kind::Create;
    case os::FileOperation::Read:
      return FileError::Kind::Read;
    case os::FileOperation::Write:
      break;
  }
  return FileError::Kind::Write;
}

}  // namespace

FileError::FileError(Kind kind, std::string_view path, std::string_view reason)
    : std::runtime_error(germanText(kind, path, reason)),
      kind_(kind),
      path_(path),
      reason_(reason) {}

FileError::FileError(const os::FileFailure& failure)
    : FileError(kindOf(failure.operation()), failure.path(),
                Messages::systemReason(failure.code())) {}

std::string FileError::message(Messages::Language language) const {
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
