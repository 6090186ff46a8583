#include "Messages.h"

#include <array>

namespace brontel {

namespace {

std::string join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// What stands before the path, between the path and the reason, per language; in the order of
// Messages::File. The windows keep the design's quoting, the CLI quotes every name alike.
struct FileTexts {
  std::string_view before, after;
};
constexpr std::array<FileTexts, 4> kGerman = {{
    {"Datei ", " kann nicht geöffnet werden. "},
    {"Datei \"", "\" kann nicht erstellt werden. "},
    {"Datei ", " kann nicht gelesen werden. "},
    {"Datei \"", "\" kann nicht geschrieben werden. "},
}};
constexpr std::array<FileTexts, 4> kEnglish = {{
    {"cannot open '", "': "},
    {"cannot create '", "': "},
    {"cannot read '", "': "},
    {"cannot write '", "': "},
}};

}  // namespace

std::string Messages::fileFailed(File what, std::string_view path, std::string_view reason,
                                 Language language) {
  const FileTexts& texts =
      (language == Language::German ? kGerman : kEnglish)[static_cast<std::size_t>(what)];
  return join({texts.before, path, texts.after, reason});
}

std::string Messages::nothingToSave() {
  return "Keine Bytes zum Speichern: zuerst ein C-File konvertieren.";
}

std::string Messages::invalidArrayName(std::string_view name) {
  return join({"Der Name \"", name,
               "\" ist kein gültiger C-Bezeichner: erlaubt sind Buchstaben, Ziffern und _, "
               "keine Ziffer am Anfang, kein C-Schlüsselwort und kein Name, den der C-Text "
               "selbst braucht (uint8_t und die anderen Namen aus <stdint.h>, QK_Picture, "
               "QK_WAV, QK_MP3, QK_Unknown, main)."});
}

std::string Messages::outOfMemory(Language language) {
  return language == Language::German ? "Zu wenig Arbeitsspeicher." : "out of memory";
}

}  // namespace brontel
