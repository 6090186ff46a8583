#pragma once

#include <span>
#include <string>
#include <string_view>

namespace brontel {

enum class FileKind { Picture, Wav, Mp3, Unknown };

// What the C text says for one kind of file.
struct FileKindTexts {
  std::string_view includeFile;  // empty: no include block
  std::string_view heading;
  std::string_view typeName;
  std::string_view tableComment;
};

// A binary extension that the file dialogs offer, with its filter label ("BMP-File").
struct KnownExtension {
  std::string_view extension;  // ".bmp"
  FileKind kind;
  std::string_view filterLabel;
};

// In the order of the dialogs' filter lists.
std::span<const KnownExtension> knownExtensions();

// Decided by the extension exactly as typed: ".bmp" and ".jpg" are pictures, ".BMP" is not.
FileKind fileKindOf(std::string_view extension);
const FileKindTexts& textsOf(FileKind kind);
// Every kind, in the order of FileKind.
std::span<const FileKind> allFileKinds();
// "QK_Picture, QK_WAV, QK_MP3, QK_Unknown": the descriptor types, for messages.
std::string descriptorTypeList();

}  // namespace brontel
