#include "FileError.h"

#include "Messages.h"

namespace brontel {

FileError::FileError(Kind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

FileError FileError::cannotOpen(std::string_view path, std::string_view reason) {
  return {Kind::Open, Messages::cannotOpen(path, reason)};
}

FileError FileError::cannotCreate(std::string_view path, std::string_view reason) {
  return {Kind::Create, Messages::cannotCreate(path, reason)};
}

FileError FileError::readFailed(std::string_view path, std::string_view reason) {
  return {Kind::Read, Messages::cannotRead(path, reason)};
}

FileError FileError::writeFailed(std::string_view path, std::string_view reason) {
  return {Kind::Write, Messages::cannotWrite(path, reason)};
}

FileError FileError::nothingToSave() { return {Kind::NothingToSave, Messages::nothingToSave()}; }

}  // namespace brontel
