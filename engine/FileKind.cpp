/*
 * Maps a file extension to its kind, and the kind to the texts that the generated C code uses for
 * it. For example, ".jpg" gives Picture, whose index 0 selects "stm32_qk_graphic.h" and
 * "QK_Picture".
 */
#include "FileKind.h"

#include <array>

namespace brontel {

namespace {

struct Extension {
  std::string_view extension;
  FileKind kind;
};

// The dot belongs to the entry: "bmp" without it comes out as Unknown.
constexpr std::array kExtensions = {
    Extension{".bmp", FileKind::Picture},
    Extension{".jpg", FileKind::Picture},
    Extension{".wav", FileKind::Wav},
    Extension{".mp3", FileKind::Mp3},
};

// In the order of FileKind.
constexpr std::array kTexts = {
    FileKindTexts{"stm32_qk_graphic.h", "// Picture-Struktur", "QK_Picture", "// Picture-Daten"},
    FileKindTexts{"stm32_qk_cs43l22.h", "// WAV-Struktur", "QK_WAV", "// Audio-Daten"},
    FileKindTexts{"stm32_qk_cs43l22_mp3.h", "// MP3-Struktur", "QK_MP3", "// Audio-Daten"},
    FileKindTexts{"", "// Unbekannte-Struktur", "QK_Unknown", "// Daten"},
};

}  // namespace

FileKind fileKindOf(std::string_view extension) {
  for (const Extension& entry : kExtensions) {
    if (entry.extension == extension) return entry.kind;
  }
  return FileKind::Unknown;
}

// The kind's number is the index, so a new kind needs its texts at the same place in kTexts.
const FileKindTexts& textsOf(FileKind kind) { return kTexts[static_cast<std::size_t>(kind)]; }

}  // namespace brontel
