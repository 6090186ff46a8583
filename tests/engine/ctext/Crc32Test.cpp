/*
 * Checks the checksum against known values and a bit-by-bit reference, also when the input arrives
 * in two parts, and checks how it is written as a C literal.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "TempDir.h"
#include "ctext/Crc32.h"

namespace brontel {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// zlib's crc32(), one bit at a time: the definition the table kernel must match.
std::uint32_t bitwise(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : text) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
  }
  // For empty text the starting value of all ones is inverted to 0, the value the first vector
  // expects.
  return ~crc;
}

TEST(Crc32, IsZlibsForAnyLengthAndAnySplit) {
  struct Vector {
    std::string_view text;
    std::uint32_t crc;
  };
  for (const Vector& v :
       {Vector{"", 0x00000000u}, Vector{"a", 0xE8B7BE43u}, Vector{"123456789", 0xCBF43926u},
        Vector{"The quick brown fox jumps over the lazy dog", 0x414FA339u}}) {
    Crc32 crc;
    crc.add(bytesOf(v.text));
    EXPECT_EQ(crc.value(), v.crc) << v.text;
  }
  const std::string bytes = testing::randomBytes(1000, 3);
  // Cuts 0 and 1000 make one of the two adds empty; 7, 8 and 9 lie around an eight-byte step.
  for (const std::size_t cut : {0, 1, 7, 8, 9, 500, 999, 1000}) {
    Crc32 crc;
    crc.add(bytesOf(std::string_view(bytes).substr(0, cut)));
    crc.add(bytesOf(std::string_view(bytes).substr(cut)));
    EXPECT_EQ(crc.value(), bitwise(bytes)) << cut;
  }
}

TEST(Crc32, LiteralIsEightUpperCaseDigitsAndU) {
  EXPECT_EQ(Crc32::literal(0xCBF43926u), "0xCBF43926u");
  // Leading zeros must stay, so small values keep the full width.
  EXPECT_EQ(Crc32::literal(0x0000000Au), "0x0000000Au");
}

}  // namespace
}  // namespace brontel
