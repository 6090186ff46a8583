#include "FileError.h"

namespace brontel {

FileError::FileError(Kind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

FileError FileError::cannotOpen(std::string_view path, std::string_view reason) {
  return {Kind::Open,
          "Datei " + std::string(path) + " kann nicht geöffnet werden. " + std::string(reason)};
}

FileError FileError::cannotCreate(std::string_view path, std::string_view reason) {
  return {Kind::Create,
          "Datei \"" + std::string(path) + "\" kann nicht erstellt werden. " + std::string(reason)};
}

FileError FileError::readFailed(std::string_view reason) {
  return {Kind::Read, std::string(reason)};
}

FileError FileError::writeFailed(std::string_view reason) {
  return {Kind::Write, std::string(reason)};
}

FileError FileError::nothingToSave() {
  return {Kind::NothingToSave, "Keine Bytes zum Speichern: zuerst ein C-File konvertieren."};
}

}  // namespace brontel
