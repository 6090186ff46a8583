// The kind of a file by its extension exactly as typed, and what the C text says for each.
#include <gtest/gtest.h>

#include "rules/FileKind.h"

namespace brontel {
namespace {

TEST(FileKind, TheExtensionAsTypedPicksTheKind) {
  const std::pair<const char*, FileKind> cases[] = {
      {".bmp", FileKind::Picture}, {".jpg", FileKind::Picture}, {".wav", FileKind::Wav},
      {".mp3", FileKind::Mp3},     {".BMP", FileKind::Unknown}, {".jpeg", FileKind::Unknown},
      {"", FileKind::Unknown},     {"bmp", FileKind::Unknown},  {".c", FileKind::Unknown}};
  for (const auto& [extension, kind] : cases) EXPECT_EQ(fileKindOf(extension), kind) << extension;
  for (const KnownExtension& known : knownExtensions())
    EXPECT_EQ(fileKindOf(known.extension), known.kind) << known.extension;
  EXPECT_EQ(textsOf(FileKind::Picture).typeName, "QK_Picture");
  EXPECT_TRUE(textsOf(FileKind::Unknown).includeFile.empty());
  EXPECT_EQ(descriptorTypeList(), "QK_Picture, QK_WAV, QK_MP3, QK_Unknown");
  EXPECT_EQ(allFileKinds().size(), 4u);
}

}  // namespace
}  // namespace brontel
