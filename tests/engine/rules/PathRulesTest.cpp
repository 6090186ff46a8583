#include <gtest/gtest.h>

#include "rules/PathRules.h"

namespace brontel {
namespace {

struct PathCase {
  const char* name;
  const char* path;
  const char* extension;
  const char* displayName;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class WindowsPathRules : public ::testing::TestWithParam<PathCase> {};

TEST_P(WindowsPathRules, TakesExtensionAsTypedAndLowerCasesTheName) {
  const PathCase& c = GetParam();
  const PathRules rules = PathRules::windows();
  EXPECT_EQ(rules.sourceExtension(c.path), c.extension);
  EXPECT_EQ(rules.displayName(c.path), c.displayName);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowsPathRules,
    ::testing::Values(
        PathCase{"UpperCase", R"(C:\Bilder\LOGO.BMP)", ".BMP", "logo.bmp"},
        PathCase{"DotInFolder", R"(C:\old.files\data)", "", "data"},
        PathCase{"DoubleExtension", R"(C:\pics\archive.tar.gz)", ".gz", "archive.tar.gz"},
        PathCase{"DriveOnly", "D:Sound.WAV", ".WAV", "sound.wav"},
        PathCase{"ForwardSlash", "C:/assets/Pic.Jpg", ".Jpg", "pic.jpg"},
        PathCase{"TrailingDot", R"(C:\a\name.)", ".", "name."},
        PathCase{"NonAsciiKept", "C:\\x\\\xC3\x84pfel.MP3", ".MP3", "\xC3\x84pfel.mp3"},
        PathCase{"ControlCharacters", "C:\\a\nint injected = 42;\r\n\t\x7F.bmp", ".bmp",
                 "a?int injected = 42;????.bmp"},
        // Each byte that is not part of valid UTF-8 shows as "?": a stray continuation byte, a
        // cut-off sequence, an overlong form and a surrogate; valid sequences stay.
        PathCase{"InvalidUtf8",
                 "C:\\x\\a\x80"
                 "b\xC3\xA4\xE2\x82.\xC0\xAF\xED\xA0\x80.bin",
                 ".bin", "a?b\xC3\xA4??.?????.bin"}),
    [](const auto& info) { return info.param.name; });

TEST(WindowsPathRules, DeviceNamesAreNoFiles) {
  const PathRules windows = PathRules::windows();
  for (const char* device : {"NUL", "nul.c", R"(C:\out\Con.h)", "aux.tar.gz", "COM1", "lpt9.c",
                             "NUL .c", "prn", "conin$", "CONOUT$.txt", R"(\\.\pipe\x)"})
    EXPECT_TRUE(windows.namesDevice(device)) << device;
  for (const char* file : {"null.c", "COM0.c", "COM10", "LPT.c", R"(C:\nul\logo.c)", "a.nul"})
    EXPECT_FALSE(windows.namesDevice(file)) << file;
  EXPECT_FALSE(PathRules::posix().namesDevice("nul.c"));
}

TEST(PosixPathRules, OnlySlashEndsTheFolder) {
  const PathRules rules = PathRules::posix();
  EXPECT_EQ(rules.sourceExtension("/home/q/A.B/pic"), "");
  EXPECT_EQ(rules.displayName("/home/q/A.B/Pic"), "pic");
  // A backslash is an ordinary character of a POSIX file name.
  EXPECT_EQ(rules.displayName("/tmp/C:\\Bilder\\LOGO.BMP"), "c:\\bilder\\logo.bmp");
  EXPECT_EQ(rules.displayName("/tmp/x\\"), "x?");  // a backslash would go on to the next line
  EXPECT_EQ(rules.displayName("/tmp/a\\\\"), "a\\?");
  EXPECT_EQ(rules.sourceExtension("logo.bmp"), ".bmp");
}

TEST(PathRules, StemIsTheNameUpToItsLastDot) {
  const PathRules rules = PathRules::posix();
  EXPECT_EQ(rules.stem("/a.b/snd-1.wav"), "snd-1");
  EXPECT_EQ(rules.stem("archive.tar.gz"), "archive.tar");
  EXPECT_EQ(rules.stem("/x/.hidden"), ".hidden");
  EXPECT_EQ(rules.stem("/x/Makefile"), "Makefile");
}

TEST(PathRules, FolderKeepsItsLastSeparator) {
  EXPECT_EQ(PathRules::posix().folder("/a.b/snd.wav"), "/a.b/");
  EXPECT_EQ(PathRules::posix().folder("snd.wav"), "");
  EXPECT_EQ(PathRules::windows().folder("D:snd.wav"), "D:");
  EXPECT_EQ(PathRules::windows().folder(R"(C:\a/b\c.c)"), R"(C:\a/b\)");
}

// Outputs are told apart as the file system tells names apart, and the dialog's pattern for any
// file matches every name there.
TEST(PathRules, NamesAreComparedAsTheFileSystemComparesThem) {
  EXPECT_EQ(PathRules::windows().comparedName(R"(C:\Out\LOGO.c)"), R"(c:\out\logo.c)");
  EXPECT_EQ(PathRules::windows().comparedName("Ä.C"), "Ä.c");  // only A to Z
  EXPECT_EQ(PathRules::posix().comparedName("/out/LOGO.c"), "/out/LOGO.c");
  EXPECT_EQ(PathRules::windows().anyFilePattern(), "*.*");
  EXPECT_EQ(PathRules::posix().anyFilePattern(), "*");
}

}  // namespace
}  // namespace brontel
