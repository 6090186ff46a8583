#include "Messages.h"

namespace brontel {

namespace {
std::string join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}
}  // namespace

std::string Messages::cannotOpen(std::string_view path, std::string_view reason) {
  return join({"Datei ", path, " kann nicht geöffnet werden. ", reason});
}

std::string Messages::cannotCreate(std::string_view path, std::string_view reason) {
  return join({"Datei \"", path, "\" kann nicht erstellt werden. ", reason});
}

std::string Messages::cannotRead(std::string_view path, std::string_view reason) {
  return join({"Datei ", path, " kann nicht gelesen werden. ", reason});
}

std::string Messages::cannotWrite(std::string_view path, std::string_view reason) {
  return join({"Datei \"", path, "\" kann nicht geschrieben werden. ", reason});
}

std::string Messages::nothingToSave() {
  return "Keine Bytes zum Speichern: zuerst ein C-File konvertieren.";
}

std::string Messages::invalidArrayName(std::string_view name) {
  return join({"Der Name \"", name,
               "\" ist kein gültiger C-Bezeichner: erlaubt sind Buchstaben, Ziffern und _, "
               "keine Ziffer am Anfang und kein C-Schlüsselwort."});
}

std::string Messages::outOfMemory() { return "Zu wenig Arbeitsspeicher."; }

}  // namespace brontel
