// Which sources make a firmware image: the kind by content or by a base, and the rules of
// which kind needs an ELF or a base.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ElfFiles.h"
#include "TempDir.h"
#include "image/FirmwareImage.h"

namespace brontel {
namespace {

using Why = FirmwareImage::Refused::Why;

std::optional<Why> refusal(const FirmwareImage::Sources& sources) {
  try {
    FirmwareImage image(sources, [](const ElfImage&) { return FirmwareImage::Kept(); });
  } catch (const FirmwareImage::Refused& refused) {
    EXPECT_EQ(refused.image, sources.image);
    return refused.why;
  }
  return std::nullopt;
}

TEST(FirmwareImage, EachKindTakesWhatItNeeds) {
  testing::TempDir dir;
  const std::string elf = dir.write("fw.elf", testing::elfFile({}));
  const std::string hex = dir.write("fw.hex", ":0100000041BE\n:00000001FF\n");
  const std::string raw = dir.write("fw.bin", "ELF? no: raw bytes");
  EXPECT_EQ(refusal({elf, elf, {}}), Why::ElfTakesNoElf);
  EXPECT_EQ(refusal({hex, {}, {}}), Why::NeedsElf);
  EXPECT_EQ(refusal({raw, {}, {}}), Why::NeedsElf);
  EXPECT_EQ(refusal({raw, elf, UINT64_MAX - 4}), Why::PastLastAddress);
  EXPECT_EQ(refusal({elf, {}, {}}), std::nullopt);

  // A base makes any file raw, an ELF file too, and its bytes lie from there.
  const FirmwareImage based({elf, elf, 0x1000},
                            [](const ElfImage&) { return FirmwareImage::Kept(); });
  EXPECT_EQ(based.kind(), ImageKind::Raw);
  ASSERT_NE(based.flash(), nullptr);
  const auto start = based.flash()->read(0x1000, 4);
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(std::string(start->begin(), start->end()),
            "\x7F"
            "ELF");

  // A record image holds the ranges asked for, found from the ELF.
  const FirmwareImage records({hex, elf, {}}, [](const ElfImage& elf) {
    EXPECT_TRUE(elf.hasSymbolTable());
    return FirmwareImage::Kept{{{0, 1}}, {}};
  });
  EXPECT_EQ(records.kind(), ImageKind::IntelHex);
  const auto byte = records.flash()->read(0, 1);
  ASSERT_TRUE(byte.has_value());
  EXPECT_EQ((*byte)[0], 0x41);

  const FirmwareImage linked({elf, {}, {}}, [](const ElfImage&) {
    ADD_FAILURE() << "an ELF image holds its own bytes";
    return FirmwareImage::Kept();
  });
  EXPECT_EQ(linked.flash(), nullptr);
  EXPECT_EQ(linked.elfPath(), elf);
}

}  // namespace
}  // namespace brontel
