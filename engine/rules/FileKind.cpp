/*
 * Maps extensions to file kinds, and kinds to the header, comments and type name that go with
 * them, from two constant tables. A kind's numeric value is its index into kTexts, so a new kind
 * needs its entry there at the same position, and one in allFileKinds().
 */
#include "rules/FileKind.h"

#include <array>

namespace brontel {

namespace {

constexpr std::array kExtensions = {
    KnownExtension{".bmp", FileKind::Picture, "BMP-File"},
    KnownExtension{".jpg", FileKind::Picture, "JPG-File"},
    KnownExtension{".wav", FileKind::Wav, "WAV-File"},
    KnownExtension{".mp3", FileKind::Mp3, "MP3-File"},
};

// In the order of FileKind.
constexpr std::array kTexts = {
    FileKindTexts{"stm32_qk_graphic.h", "// Picture-Struktur", "QK_Picture", "// Picture-Daten"},
    FileKindTexts{"stm32_qk_cs43l22.h", "// WAV-Struktur", "QK_WAV", "// Audio-Daten"},
    FileKindTexts{"stm32_qk_cs43l22_mp3.h", "// MP3-Struktur", "QK_MP3", "// Audio-Daten"},
    FileKindTexts{"", "// Unbekannte-Struktur", "QK_Unknown", "// Daten"},
};

}  // namespace

// The match is exact, dot and case included: ".bmp" is a Picture, while "bmp" and ".BMP" are
// Unknown.
FileKind fileKindOf(std::string_view extension) {
  for (const KnownExtension& entry : kExtensions) {
    if (entry.extension == extension) return entry.kind;
  }
  return FileKind::Unknown;
}

std::span<const KnownExtension> knownExtensions() { return kExtensions; }

const FileKindTexts& textsOf(FileKind kind) { return kTexts[static_cast<std::size_t>(kind)]; }

std::span<const FileKind> allFileKinds() {
  static constexpr std::array kKinds = {FileKind::Picture, FileKind::Wav, FileKind::Mp3,
                                        FileKind::Unknown};
  // Stops the build when a kind is added to one list and not the other; it compares counts, not
  // order.
  static_assert(kKinds.size() == kTexts.size());
  return kKinds;
}

// Gives "QK_Picture, QK_WAV, QK_MP3, QK_Unknown".
std::string descriptorTypeList() {
  std::string list;
  for (FileKind kind : allFileKinds()) {
    if (!list.empty()) list += ", ";
    list += textsOf(kind).typeName;
  }
  return list;
}

}  // namespace brontel
