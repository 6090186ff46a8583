/*
 * Checks the rules for text that ends up in generated C: array names, section names, alignments,
 * include prefixes and string literals. Accepted values stand beside near misses, so a rule that
 * becomes too loose or too strict fails on an example close to its limit.
 */
#include <gtest/gtest.h>

#include "rules/CSyntax.h"

namespace brontel {
namespace {

TEST(CSyntax, ArrayNamesAreIdentifiersThatAreNoKeyword) {
  for (const char* good : {"File1", "_2logo", "x", "_", "Int", "snd_1", "_Table", "uint8", "Main"})
    EXPECT_TRUE(CSyntax::isArrayName(good, true)) << good;
  // Without the second argument C++ keywords pass, but names taken by stdint.h, by the QK_ types
  // or by main are still refused.
  for (const char* bad :
       {"",          "1x",        "a b",     "x;system()", "int",    "a\nb",    "static_assert",
        "_Bool",     "typeof",    "a-b",     "\xC3\xA4",   "asm",    "uint8_t", "int32_t",
        "uintptr_t", "UINT8_MAX", "INT64_C", "QK_Picture", "QK_WAV", "QK_MP3",  "QK_Unknown",
        "main"})
    EXPECT_FALSE(CSyntax::isArrayName(bad)) << bad;
  // C++ keywords matter only where a header is written.
  for (const char* cppOnly : {"class", "new", "template", "this", "and", "char8_t"}) {
    EXPECT_TRUE(CSyntax::isArrayName(cppOnly)) << cppOnly;
    EXPECT_FALSE(CSyntax::isArrayName(cppOnly, true)) << cppOnly;
  }
}

TEST(CSyntax, StemsBecomeIdentifiers) {
  EXPECT_EQ(CSyntax::identifierFromStem("snd-1"), "snd_1");
  EXPECT_EQ(CSyntax::identifierFromStem("2logo"), "_2logo");
  EXPECT_EQ(CSyntax::identifierFromStem("my pic.v2"), "my_pic_v2");
  EXPECT_EQ(CSyntax::identifierFromStem("\xC3\xA4"), "__");  // each byte of a UTF-8 letter
  EXPECT_EQ(CSyntax::identifierFromStem(".hidden"), "_hidden");
}

TEST(CSyntax, SectionsAlignmentsAndIncludePrefixes) {
  // Plain names for ELF and COFF; a Mach-O segment and section of up to 16 characters each.
  for (const char* good : {".ExtFlash", "ExtFlashSection", ".text.assets", "_x", "__DATA,__assets",
                           "__TEXT,abcdefghijklmnop"})
    EXPECT_TRUE(CSyntax::isSectionName(good)) << good;
  for (const char* bad : {"", "1abc", "a\"b", "a b", ",x", "__DATA,", "a,b,c",
                          "__TEXT,abcdefghijklmnopq", "x\")))\nint y;"})
    EXPECT_FALSE(CSyntax::isSectionName(bad)) << bad;
  for (std::uint64_t good : {1u, 2u, 4u, 32u, 1024u, 1u << 28})
    EXPECT_TRUE(CSyntax::isAlignment(good));
  for (std::uint64_t bad : {0u, 3u, 24u, 1u << 29}) EXPECT_FALSE(CSyntax::isAlignment(bad));
  for (const char* good : {"", "../", "..\\", "lib/qk/", "what?/", "a?\?b"})
    EXPECT_TRUE(CSyntax::fitsHeaderName(good));
  for (const char* bad : {"\"", "a\nb", "x\"\n#include \"y", "a?\?/b", "?\?="})
    EXPECT_FALSE(CSyntax::fitsHeaderName(bad)) << bad;
}

// Octal escapes of three digits: no escape takes the next character, whatever it is.
TEST(CSyntax, CStringSurvivesAnyByte) {
  EXPECT_EQ(CSyntax::cString("img/a b.bmp"), "\"img/a b.bmp\"");
  // The 7 has a literal of its own because \xA4 would take it as a further hex digit. In the
  // result \244 ends after three digits, so the 7 stays a plain character.
  EXPECT_EQ(CSyntax::cString("q\"\\1?\?=\n\x7F\xC3\xA4"
                             "7"),
            "\"q\\042\\1341\\077\\077=\\012\\177\\303\\2447\"");
}

}  // namespace
}  // namespace brontel
