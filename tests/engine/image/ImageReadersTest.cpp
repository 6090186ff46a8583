// The readers of firmware images on damaged and hostile files: a FileError that names the file
// and the offset, never a crash, an endless loop or a read past the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileError.h"
#include "TempDir.h"
#include "image/AssetCheck.h"
#include "image/ElfImage.h"
#include "image/HexImages.h"
#include "image/MemoryImage.h"
#include "text/HexDigits.h"

namespace brontel {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// This test program where it is a real ELF file; empty elsewhere (Windows).
std::vector<std::uint8_t> thisProgram() {
#ifdef _WIN32
  return {};  // under wine, /proc/self/exe is wine's own loader
#else
  std::ifstream file("/proc/self/exe", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
#endif
}

#define NEEDS_ELF_PROGRAM(program) \
  if ((program).empty()) GTEST_SKIP() << "this program is no ELF file"

// The message of the FileError that `read` throws, or "" where it throws none.
template <typename Read>
std::string errorOf(Read read) {
  try {
    read();
  } catch (const FileError& error) {
    return error.message(Messages::Language::English);
  }
  return "";
}

TEST(ElfImage, ReadsARealProgramAndItsSymbols) {
  const std::vector<std::uint8_t> program = thisProgram();
  NEEDS_ELF_PROGRAM(program);
  ASSERT_TRUE(ElfImage::isElf(program));
  const ElfImage elf("self", program);
  EXPECT_FALSE(elf.sections().empty());
  EXPECT_FALSE(elf.segments().empty());
  const auto main = std::find_if(elf.symbols().begin(), elf.symbols().end(),
                                 [](const ElfImage::Symbol& s) { return s.name == "main"; });
  ASSERT_NE(main, elf.symbols().end());
  ASSERT_NE(elf.sectionOf(*main), nullptr);
  EXPECT_EQ(elf.sectionOf(*main)->name, ".text");
  EXPECT_NE(elf.loadingSegment(*elf.sectionOf(*main)), nullptr);
}

// Cut anywhere, a real ELF file reads or fails with words; it never reads past its end.
TEST(ElfImage, ATruncatedFileIsAnErrorNamingTheOffset) {
  const std::vector<std::uint8_t> program = thisProgram();
  NEEDS_ELF_PROGRAM(program);
  const std::size_t cuts[] = {
      4, 16, 40, 63, 64, 200, program.size() / 3, program.size() / 2, program.size() - 1};
  for (const std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    const std::vector<std::uint8_t> cutShort(program.begin(),
                                             program.begin() + static_cast<std::ptrdiff_t>(cut));
    const std::string message = errorOf([&] { ElfImage("cut.elf", cutShort); });
    EXPECT_TRUE(message.starts_with("cannot read 'cut.elf': damaged ELF file at offset "))
        << message;
    EXPECT_NE(message.find("lies past the end of the file"), std::string::npos) << message;
  }
}

TEST(ElfImage, MagicFollowedByRandomBytesIsAnError) {
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    std::string bytes =
        "\x7F"
        "ELF\x01\x01\x01";
    bytes += testing::randomBytes(4096, seed);
    if (seed % 2 == 0) bytes[4] = 2;
    const std::vector<std::uint8_t> file = bytesOf(bytes);
    SCOPED_TRACE(seed);
    // Random headers may by chance describe a file without sections; never a crash.
    const std::string message = errorOf([&] { ElfImage("random.elf", file); });
    if (!message.empty()) {
      EXPECT_TRUE(message.starts_with("cannot read 'random.elf': ")) << message;
    }
  }
  std::vector<std::uint8_t> bigEndian = bytesOf(std::string("\x7F"
                                                            "ELF\x01\x02\x01",
                                                            7) +
                                                std::string(57, '\0'));
  EXPECT_NE(errorOf([&] { ElfImage("be.elf", bigEndian); }).find("a big-endian ELF file"),
            std::string::npos);
}

TEST(HexImages, RecordsGiveTheirBytesAtTheirAddresses) {
  // Extended linear address 0x0800, two data records in a row, then a segment address.
  const std::string hex =
      ":020000040800F2\r\n"
      ":0400000001020304F2\r\n"
      ":02000400AABB95\r\n"
      ":020000021000EC\n"
      ":01000000CC33\n"
      ":00000001FF\n";
  const MemoryImage image = readIntelHex("a.hex", bytesOf(hex));
  const auto run = image.read(0x08000000, 6);
  ASSERT_TRUE(run);
  EXPECT_EQ(std::vector<std::uint8_t>(run->begin(), run->end()),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 0xAA, 0xBB}));
  ASSERT_TRUE(image.read(0x10000, 1));
  EXPECT_EQ((*image.read(0x10000, 1))[0], 0xCC);
  EXPECT_FALSE(image.read(0x08000000, 7));

  const std::string srec =
      "S00600004844521B\n"
      "S107001001020304DE\n"
      "S30800000100AABBCCC5\n"
      "S9030000FC\n";
  const MemoryImage records = readSRecords("a.srec", bytesOf(srec));
  ASSERT_TRUE(records.read(0x10, 4));
  ASSERT_TRUE(records.read(0x100, 3));
  EXPECT_EQ((*records.read(0x100, 3))[2], 0xCC);
}

// An image that keeps only some ranges holds their bytes, whichever records bring them, and
// nothing else; it still counts every byte and refuses an overlap outside them.
TEST(HexImages, AnImageKeepsOnlyItsRangesAndStillSeesEveryOverlap) {
  std::string hex = ":020000040800F2\n";
  std::vector<std::uint8_t> all;
  // 64 records of 16 bytes from 0x08000000 on, each following the one before.
  for (unsigned r = 0; r < 64; ++r) {
    std::uint8_t record[21] = {16, static_cast<std::uint8_t>(r * 16 >> 8),
                               static_cast<std::uint8_t>(r * 16), 0};
    std::uint8_t sum = 0;
    for (unsigned i = 0; i < 16; ++i) {
      record[4 + i] = static_cast<std::uint8_t>(r * 7 + i * 13);
      all.push_back(record[4 + i]);
    }
    for (unsigned i = 0; i < 20; ++i) sum = static_cast<std::uint8_t>(sum + record[i]);
    record[20] = static_cast<std::uint8_t>(-sum);
    hex += ':';
    for (const std::uint8_t byte : record) {
      hex += "0123456789ABCDEF"[byte >> 4];
      hex += "0123456789ABCDEF"[byte & 15];
    }
    hex += r % 2 ? "\r\n" : "\n";
  }
  const std::string end = ":00000001FF\n";
  // Ranges that begin and end inside records, one across many, one at the very end.
  const std::vector<AddressRange> kept = {{0x08000005, 3}, {0x08000100, 200}, {0x080003F0, 16}};
  const MemoryImage image = readIntelHex("a.hex", bytesOf(hex + end), MemoryImage(kept));
  EXPECT_EQ(image.byteCount(), all.size());
  for (const AddressRange& range : kept) {
    const auto bytes = image.read(range.first, range.size);
    ASSERT_TRUE(bytes) << range.first;
    const auto from = all.begin() + static_cast<std::ptrdiff_t>(range.first - 0x08000000);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin(), bytes->end()),
              std::vector<std::uint8_t>(from, from + static_cast<std::ptrdiff_t>(range.size)));
  }
  EXPECT_FALSE(image.read(0x08000000, 1));
  EXPECT_FALSE(image.read(0x08000100, 201));
  // The first record again, outside every kept range.
  const std::string again = hex.substr(hex.find('\n') + 1, 44);
  try {
    readIntelHex("a.hex", bytesOf(hex + again + end), MemoryImage(kept));
    FAIL() << "an overlap was taken";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("a record overlaps an earlier one"),
              std::string::npos);
  }
  // The same text with lines that end with CR alone reads the same.
  std::string crLines;
  for (std::size_t at = 0; at < (hex + end).size(); ++at) {
    const char c = (hex + end)[at];
    if (c == '\r') continue;
    crLines += c == '\n' ? '\r' : c;
  }
  const MemoryImage fromCr = readIntelHex("a.hex", bytesOf(crLines));
  EXPECT_EQ(fromCr.byteCount(), all.size());
  ASSERT_TRUE(fromCr.read(0x08000000, all.size()));
  EXPECT_TRUE(std::equal(all.begin(), all.end(), fromCr.read(0x08000000, all.size())->begin()));
}

TEST(MemoryImage, RangesThatShareAnAddress) {
  const struct {
    const char* what;
    std::vector<AddressRange> sorted;
    std::vector<bool> sharing;
  } cases[] = {
      {"side by side", {{0, 4}, {4, 4}, {8, 1}}, {false, false, false}},
      {"one byte over", {{0, 5}, {4, 4}}, {true, true}},
      {"two inside a third", {{0, 10}, {2, 1}, {5, 1}}, {true, true, true}},
      {"the same start", {{8, 0}, {8, 2}}, {false, false}},
      {"past the last address", {{UINT64_MAX, 2}}, {true}},
  };
  for (const auto& c : cases) EXPECT_EQ(sharingAddresses(c.sorted), c.sharing) << c.what;
}

TEST(MemoryImage, ComparesExpectedBytesAsTheyComeWithoutHoldingThem) {
  std::vector<std::uint8_t> flash(0x100);
  for (std::size_t i = 0; i < flash.size(); ++i) flash[i] = static_cast<std::uint8_t>(i * 7 + 1);
  // What the assets hold: the first differs at offsets 40 and 10, the second not at all; the
  // third and fourth overlap, and so are held instead.
  std::vector<std::uint8_t> first(flash.begin(), flash.begin() + 64);
  first[40] ^= 0xFF;
  first[10] ^= 0x0F;
  const std::vector<std::uint8_t> second(flash.begin() + 64, flash.begin() + 96);
  const std::vector<std::uint8_t> third(flash.begin() + 0xC0, flash.begin() + 0xE0);
  std::uint64_t told = 0;
  const BytesRead count = [&](std::span<const std::uint8_t> part) { told += part.size(); };
  MemoryImage image({{0x1060, 1}},  // the byte after the second, held: a string form's NUL
                    {{0x1000, first, count},
                     {0x1040, second, count},
                     {0x10C0, third, {}},
                     {0x10D0, std::span(third).first(8), {}}});
  // In order, then one across the first two and one across the second and the held byte, then
  // the first's start last; the rest of the flash around them.
  const std::pair<std::size_t, std::size_t> records[] = {
      {16, 16}, {32, 16}, {48, 24}, {72, 16}, {88, 9}, {97, 0x100 - 97}, {0, 16}};
  for (const auto& [at, size] : records)
    ASSERT_TRUE(image.add(0x1000 + at, std::span(flash).subspan(at, size))) << at;
  EXPECT_EQ(image.byteCount(), flash.size());

  const auto firstCompared = image.compared(0);
  ASSERT_TRUE(firstCompared && firstCompared->differs);
  EXPECT_EQ(*firstCompared->differs, 10u);  // the lowest offset, though found after offset 40
  EXPECT_EQ(firstCompared->held, flash[10]);
  EXPECT_EQ(firstCompared->expected, first[10]);
  const auto secondCompared = image.compared(1);
  ASSERT_TRUE(secondCompared);
  EXPECT_FALSE(secondCompared->differs);
  EXPECT_EQ(told, second.size());  // the first's start came last, so it was not told in order
  EXPECT_FALSE(image.compared(2));
  EXPECT_FALSE(image.compared(3));
  EXPECT_FALSE(image.compared(4));

  // Compared bytes are not held, but were added; held ones read back.
  EXPECT_FALSE(image.read(0x1000, 1));
  EXPECT_TRUE(image.added(0x1000, 96));
  EXPECT_FALSE(image.added(0x1000, 0x101));
  const auto nul = image.read(0x1060, 1);
  ASSERT_TRUE(nul);
  EXPECT_EQ((*nul)[0], flash[96]);
  const auto overlapping = image.read(0x10C0, 32);
  ASSERT_TRUE(overlapping);
  EXPECT_TRUE(std::equal(third.begin(), third.end(), overlapping->begin()));

  // The verdicts on them, as check gives them.
  using Verdict = AssetComparison::Verdict;
  EXPECT_EQ(compareWithAsset(64, 64, *firstCompared, std::nullopt, 64).verdict,
            Verdict::BytesDiffer);
  EXPECT_EQ(compareWithAsset(32, 32, *secondCompared, std::nullopt, 32).verdict, Verdict::Same);
  EXPECT_EQ(compareWithAsset(33, 32, *secondCompared, std::uint8_t{0}, 32).verdict,
            Verdict::SameWithNul);
  EXPECT_EQ(compareWithAsset(33, 32, *secondCompared, std::uint8_t{0}, std::nullopt).verdict,
            Verdict::NulUnconfirmed);
  EXPECT_EQ(compareWithAsset(33, 32, *secondCompared, std::uint8_t{7}, 32).verdict,
            Verdict::SizeDiffers);
  EXPECT_EQ(compareWithAsset(32, 40, *secondCompared, std::nullopt, 40).verdict,
            Verdict::SizeDiffers);
}

TEST(HexImages, ABrokenRecordIsAnErrorNamingItsOffset) {
  struct Case {
    const char* name;
    std::string text;
    bool hex;
    std::string says;
  };
  const Case cases[] = {
      {"a wrong checksum", ":0400000001020304F2\n:0100040005F5\n", true,
       "damaged Intel HEX file at offset 20: a record whose checksum is wrong"},
      {"a broken line", ":0400000001020304F2\n:04000\n", true,
       "at offset 20: a line that is no Intel HEX record"},
      {"a count that does not fit", ":0500000001020304F2\n", true, "at offset 0: a line that"},
      {"no colon", "0400000001020304F2\n", true, "at offset 0: a line that"},
      {"an overlap", ":0400000001020304F2\n:0100010001FD\n", true,
       "at offset 20: a record overlaps an earlier one"},
      {"after the end", ":00000001FF\n:0100000001FE\n", true, "at offset 12: a record after"},
      {"a wrong S-record checksum", "S1070010010203049F\n", false,
       "damaged S-record file at offset 0: a record whose checksum is wrong"},
      {"an S4", "S4030000FC\n", false, "an S-record of an unknown type"},
      {"an odd S-record", "S10700100102030\n", false, "a line that is no S-record"},
      {"an S-record overlap", "S107001001020304DE\nS104001205E4\n", false,
       "at offset 19: a record overlaps an earlier one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> text = bytesOf(c.text);
    const std::string message = errorOf([&] {
      if (c.hex) {
        readIntelHex("x", text);
      } else {
        readSRecords("x", text);
      }
    });
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

std::string hexOf(std::uint8_t byte) {
  return {HexDigits::kUpper[byte >> 4], HexDigits::kUpper[byte & 15]};
}

// An Intel HEX record of `type` at `address` holding `data`, with its checksum.
std::string hexRecord(std::uint8_t type, std::uint16_t address, const std::string& data) {
  std::string record = ":";
  std::uint8_t sum = 0;
  auto put = [&](std::uint8_t byte) {
    record += hexOf(byte);
    sum = static_cast<std::uint8_t>(sum + byte);
  };
  put(static_cast<std::uint8_t>(data.size()));
  put(static_cast<std::uint8_t>(address >> 8));
  put(static_cast<std::uint8_t>(address & 0xFF));
  put(type);
  for (const char c : data) put(static_cast<std::uint8_t>(c));
  record += hexOf(static_cast<std::uint8_t>(-sum));
  return record;
}

// What reading gives: the bytes of the ranges asked, and the count, or the error's words.
template <typename Read>
std::string outcome(Read read, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ranges) {
  try {
    const MemoryImage image = read();
    std::string said = std::to_string(image.byteCount()) + " bytes;";
    for (const auto& [address, size] : ranges) {
      const auto bytes = image.read(address, size);
      said += bytes ? std::string(bytes->begin(), bytes->end()) : std::string("-");
    }
    return said;
  } catch (const FileError& error) {
    return "!" + error.message(Messages::Language::English);
  }
}

// A copy of `real` at the place of each part of `shadow`, a text of the same size that holds
// other bytes: a reader that reads the shadow itself reads what `real` does not hold.
PartCopy copiedFrom(const std::vector<std::uint8_t>& real,
                    const std::vector<std::uint8_t>& shadow) {
  return [&](std::span<const std::uint8_t> part, std::vector<std::uint8_t>& buffer) {
    buffer.assign(real.begin() + (part.data() - shadow.data()),
                  real.begin() + (part.data() + part.size() - shadow.data()));
    return std::span<const std::uint8_t>(buffer);
  };
}

// Record texts decoded ahead in regions read as they read in one: the same bytes, or the same
// first error at the same offset, whatever the regions, with every line end and damage.
TEST(HexImages, RegionsDecodedAheadReadAsOne) {
  std::mt19937 random(5);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  int damaged = 0, read = 0;
  for (int trial = 0; trial < 300; ++trial) {
    std::string text;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    const std::string end = pick(4) == 0 ? "\r" : pick(2) ? "\r\n" : "\n";
    std::uint64_t upper = 0;
    for (std::size_t count = 1 + pick(60); count > 0; --count) {
      if (pick(10) == 0) {
        upper = pick(4);
        text += hexRecord(4, 0, std::string{'\0', static_cast<char>(upper)}) + end;
      }
      const std::string data =
          testing::randomBytes(1 + pick(32), static_cast<std::uint32_t>(trial * 100 + count));
      // Apart, so that most texts hold no overlap.
      const auto address = static_cast<std::uint16_t>(ranges.size() * 64 % 0x8000);
      text += hexRecord(0, address, data) + end;
      ranges.emplace_back((upper << 16) + address, data.size());
      if (pick(15) == 0) text += end;  // an empty line
    }
    text += hexRecord(1, 0, "") + end;
    if (pick(3) == 0) {  // damage: a character changed, or a line cut
      ++damaged;
      const std::size_t at = pick(text.size());
      text[at] = "0Z:\n"[pick(4)];
    }
    const std::vector<std::uint8_t> bytes = bytesOf(text);
    const std::string want =
        outcome([&] { return readIntelHex("x", bytes, MemoryImage(), {}, SIZE_MAX); }, ranges);
    read += !want.starts_with("!");
    for (const std::size_t region : {std::size_t{1}, 1 + pick(40), 1 + pick(400)}) {
      SCOPED_TRACE(std::to_string(trial) + ", regions of " + std::to_string(region));
      std::atomic<std::size_t> told = 0;  // told from the threads that decode
      const std::string got = outcome(
          [&] {
            return readIntelHex(
                "x", bytes, MemoryImage(),
                [&](std::span<const std::uint8_t> part) { told += part.size(); }, region);
          },
          ranges);
      EXPECT_EQ(got, want);
      if (!got.starts_with("!")) {
        EXPECT_EQ(told, bytes.size());
      }
      // The same from copies only, the regions' cuts too.
      const std::vector<std::uint8_t> shadow(bytes.size(), '\n');
      EXPECT_EQ(outcome(
                    [&] {
                      return readIntelHex("x", shadow, MemoryImage(), {}, region,
                                          copiedFrom(bytes, shadow));
                    },
                    ranges),
                want);
    }
  }
  EXPECT_GT(damaged, 50);
  EXPECT_GT(read, 100);
}

// What a text's reader is told of it, part by part, lets every page of it go: every byte is
// told, and every whole page, of any size up to 64 KiB, lies in a single part, also where two
// regions decoded apart share it.
TEST(IntelHex, EveryPageOfALargeTextIsToldWhole) {
  std::string text;
  const std::string data(16, '\x5A');
  for (std::uint32_t address = 0; address < (1u << 18); address += 16) {
    if (address % 0x10000 == 0) {
      text += hexRecord(4, 0, std::string{'\0', static_cast<char>(address >> 16)}) + "\n";
    }
    text += hexRecord(0, static_cast<std::uint16_t>(address), data) + "\n";
  }
  text += hexRecord(1, 0, "") + "\n";
  const std::vector<std::uint8_t> bytes = bytesOf(text);
  for (const std::size_t region : {std::size_t{100'000}, std::size_t{150'000}, bytes.size()}) {
    SCOPED_TRACE("regions of " + std::to_string(region));
    std::mutex mutex;
    std::vector<std::span<const std::uint8_t>> parts;
    readIntelHex(
        "x", bytes, MemoryImage(),
        [&](std::span<const std::uint8_t> part) {
          const std::lock_guard lock(mutex);
          parts.push_back(part);
        },
        region);
    std::sort(parts.begin(), parts.end(),
              [](const auto& a, const auto& b) { return a.data() < b.data(); });
    const std::uint8_t* next = bytes.data();
    for (const auto& part : parts) {
      EXPECT_LE(part.data(), next);  // no byte left out
      next = std::max(next, part.data() + part.size());
    }
    EXPECT_EQ(next, bytes.data() + bytes.size());
    for (const std::uintptr_t page : {std::uintptr_t{4096}, std::uintptr_t{65536}}) {
      const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
      const auto end = start + bytes.size();
      for (std::uintptr_t at = (start + page - 1) & ~(page - 1); at + page <= end; at += page) {
        const bool whole = std::any_of(parts.begin(), parts.end(), [&](const auto& part) {
          const auto from = reinterpret_cast<std::uintptr_t>(part.data());
          return from <= at && at + page <= from + part.size();
        });
        EXPECT_TRUE(whole) << "page at " << at - start << " of " << page;
      }
    }
  }
}

// A text read from copies, in pieces of whole lines, reads as the text itself: with each line
// end, where no LF comes for longer than a piece, and with damage far into a region.
TEST(HexImages, CopiedPiecesReadAsTheText) {
  struct Case {
    const char* what;
    std::string end;
    std::string damage;  // put in a third of the way into the text
  };
  const std::vector<Case> cases = {
      {"LF", "\n", ""},
      {"CR LF", "\r\n", ""},
      {"CR alone, no LF at all", "\r", ""},
      {"a line that is no record", "\n", ":0011\n"},
      {"a wrong checksum", "\r\n", hexRecord(0, 0x7000, "AB").replace(11, 2, "00") + "\r\n"},
      {"a line longer than a piece", "\n", std::string(200'000, '7') + "\n"},
      {"CR lines in one longer than a piece", "\n", std::string(100'000, '\r')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    bool damaged = false;
    for (std::uint32_t address = 0; address < (1u << 17); address += 16) {
      if (address % 0x10000 == 0)
        text += hexRecord(4, 0, std::string{'\0', static_cast<char>(address >> 16)}) + c.end;
      const std::string data = testing::randomBytes(16, address);
      text += hexRecord(0, static_cast<std::uint16_t>(address), data) + c.end;
      if (!damaged && text.size() >= 150'000) {
        text += c.damage;
        damaged = true;
      }
      if (address % 4096 == 0) ranges.emplace_back(address, 16);
    }
    text += hexRecord(1, 0, "") + c.end;
    const std::vector<std::uint8_t> bytes = bytesOf(text);
    const std::vector<std::uint8_t> shadow(bytes.size(), '\n');
    const std::string want =
        outcome([&] { return readIntelHex("x", bytes, MemoryImage(), {}, SIZE_MAX); }, ranges);
    EXPECT_EQ(want.starts_with("!"), !c.damage.empty() && c.damage[0] != '\r') << want;
    for (const std::size_t region : {std::size_t{100'000}, bytes.size()}) {
      EXPECT_EQ(outcome(
                    [&] {
                      return readIntelHex("x", shadow, MemoryImage(), {}, region,
                                          copiedFrom(bytes, shadow));
                    },
                    ranges),
                want)
          << "regions of " << region;
    }
  }
}

// What a copy throws, at a cut or in a region, is what the reader throws.
TEST(HexImages, AFailedCopyIsTheReadersFailure) {
  std::string text;
  for (std::uint16_t address = 0; address < 0x8000; address += 16)
    text += hexRecord(0, address, std::string(16, 'x')) + "\n";
  text += hexRecord(1, 0, "") + "\n";
  const std::vector<std::uint8_t> bytes = bytesOf(text);
  for (const std::size_t failing : {std::size_t{1}, std::size_t{4}, std::size_t{30}}) {
    SCOPED_TRACE("fails at the copy number " + std::to_string(failing));
    std::atomic<std::size_t> copies = 0;
    const PartCopy copy = [&](std::span<const std::uint8_t> part, std::vector<std::uint8_t>&) {
      if (++copies == failing) throw std::runtime_error("the disk went");
      return part;
    };
    try {
      readIntelHex("x", bytes, MemoryImage(), {}, 4096, copy);
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), "the disk went");
    }
  }
}

// The kind of an image is told by its content.
TEST(AssetCheck, ImageKindsByContent) {
  EXPECT_EQ(imageKindOf(bytesOf("\x7F"
                                "ELF")),
            ImageKind::Elf);
  EXPECT_EQ(imageKindOf(bytesOf(":00000001FF")), ImageKind::IntelHex);
  EXPECT_EQ(imageKindOf(bytesOf("S9030000FC")), ImageKind::SRecord);
  EXPECT_EQ(imageKindOf(bytesOf("SX")), ImageKind::Raw);
  EXPECT_EQ(imageKindOf({}), ImageKind::Raw);
}

}  // namespace
}  // namespace brontel
