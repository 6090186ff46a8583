#include "CArrayWriter.h"

#include <string>

#include "ByteRowWriter.h"
#include "Contact.h"

namespace brontel {

namespace {

constexpr std::string_view kSeparator =
    "//--------------------------------------------------------------";

struct KindTexts {
  std::string_view include;  // empty: no include block
  std::string_view heading;
  std::string_view typeWord;
  std::string_view tableComment;
};

KindTexts textsFor(FileKind kind) {
  switch (kind) {
    case FileKind::Picture:
      return {"#include \"..\\stm32_qk_graphic.h\"", "// Picture-Struktur", "QK_Picture ",
              "_Table, // Picture-Daten"};
    case FileKind::Wav:
      return {"#include \"..\\stm32_qk_cs43l22.h\"", "// WAV-Struktur", "QK_WAV ",
              "_Table, // Audio-Daten"};
    case FileKind::Mp3:
      return {"#include \"..\\stm32_qk_cs43l22_mp3.h\"", "// MP3-Struktur", "QK_MP3 ",
              "_Table, // Audio-Daten"};
    case FileKind::Unknown:
      break;
  }
  return {"", "// Unbekannte-Struktur", "QK_Unknown ", "_Table, // Daten"};
}

std::string concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

}  // namespace

FileKind fileKindOf(std::string_view extension) {
  if (extension == ".bmp" || extension == ".jpg") return FileKind::Picture;
  if (extension == ".wav") return FileKind::Wav;
  if (extension == ".mp3") return FileKind::Mp3;
  return FileKind::Unknown;
}

void WriteCArray(SourceReader& source, std::string_view extension, std::string_view displayName,
                 std::string_view arrayName, LineSink& listing, ProgressPacer& pacer) {
  const KindTexts texts = textsFor(fileKindOf(extension));
  const std::uint64_t size = source.size();
  const std::uint64_t rows =
      (size + ByteRowWriter::kEntriesPerRow - 1) / ByteRowWriter::kEntriesPerRow;
  listing.reserve(static_cast<std::size_t>(rows + 30),
                  static_cast<std::size_t>(size * ByteRowWriter::kEntryChars + 1024 +
                                           displayName.size() + 3 * arrayName.size()));

  listing.append(kSeparator);
  listing.append("// Autor    : QK");
  listing.append(concat({"// EMail    : ", kAuthorEmail}));
  listing.append(concat({"// Web      : ", kWebAddress}));
  listing.append(kSeparator);
  listing.append("");
  listing.append("");
  if (!texts.include.empty()) {
    listing.append(kSeparator);
    listing.append("// Includes");
    listing.append(kSeparator);
    listing.append(texts.include);
    listing.append("");
    listing.append("");
  }
  listing.append(kSeparator);
  listing.append("// File-Daten");
  listing.append("// erstellt von QK mit Brontel 1.3");
  listing.append(concat({"// Source-File : ", displayName}));
  listing.append(kSeparator);
  listing.append(concat({"const uint8_t ", arrayName, "_Table[] = {"}));

  pacer.start(size);
  ByteRowWriter rowWriter(listing);
  for (auto chunk = source.next(); !chunk.empty(); chunk = source.next()) rowWriter.add(chunk);
  rowWriter.finish();

  listing.append("};");
  listing.append("");
  listing.append("");
  listing.append(kSeparator);
  listing.append(texts.heading);
  listing.append(kSeparator);
  listing.append(concat({texts.typeWord, arrayName, " = {"}));
  listing.append(concat({"  ", arrayName, texts.tableComment}));
  listing.append(concat({"  ", std::to_string(size), ",         // Anzahl der Bytes"}));
  listing.append("};");
  listing.append("");
}

void CArrayWriter::run(const SweepContext& context) {
  WriteCArray(context.source, context.extension, context.displayName, context.arrayName,
              context.listing, context.pacer);
}

}  // namespace brontel
