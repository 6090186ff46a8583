#include "image/HexImages.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ctext/HexText.h"
#include "image/ByteFields.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The text that release() is told of at a time.
constexpr std::size_t kTextBlock = 1 << 20;

// Where the line that starts at `start` ends: at the next `end` character, or the text's end.
std::size_t endOfLine(std::span<const std::uint8_t> text, std::size_t start, std::size_t stop,
                      char end) {
  const void* found = std::memchr(text.data() + start, end, stop - start);
  return found ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - text.data())
               : stop;
}

// Lines that end with CR alone, in [start, end): each piece between them is a line of its own.
template <typename Each>
void forEachCrLine(std::span<const std::uint8_t> text, std::size_t start, std::size_t end,
                   Each& each) {
  for (std::size_t piece = start; piece < end;) {
    const std::size_t pieceEnd = endOfLine(text, piece, end, '\r');
    if (pieceEnd > piece) each(piece, text.subspan(piece, pieceEnd - piece), true);
    piece = pieceEnd + 1;
  }
}

// The lines of a record text, each with the offset where it starts, without their line ends
// (LF, CR LF or CR); empty lines and a UTF-8 byte-order mark before the first left out. `each`
// returns false for a line that is no record, which is then split again at a CR inside it:
// that is a text whose lines end with CR alone.
template <typename Each>
void forEachLine(std::span<const std::uint8_t> text, const BytesRead& read, Each each) {
  std::size_t start = 0, released = 0;
  if (text.size() >= 3 &&
      std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), text.begin()))
    start = 3;
  while (start < text.size()) {
    const std::size_t next = endOfLine(text, start, text.size(), '\n');
    std::size_t end = next;
    if (end > start && text[end - 1] == '\r') --end;
    if (end > start && !each(start, text.subspan(start, end - start), false))
      forEachCrLine(text, start, end, each);
    start = next + 1;
    if (read && start - released >= kTextBlock) {
      read(text.subspan(released, std::min(start, text.size()) - released));
      released = start;
    }
  }
  if (read && released < text.size()) read(text.subspan(released));
}

// The bytes that the hex digits of `digits` stand for, at most 260 of them, and their sum as
// both checksums are made; false where one is no hex digit, their count is odd or there are
// more.
bool hexBytes(std::span<const std::uint8_t> digits, std::uint8_t (&bytes)[260], std::size_t& count,
              std::uint8_t& sum) {
  if (digits.size() % 2 != 0 || digits.size() / 2 > std::size(bytes)) return false;
  count = digits.size() / 2;
  return HexText::takeDigits(reinterpret_cast<const char*>(digits.data()), count, bytes, sum);
}

// Whether the line may be lines that end with CR alone: a reader tries its pieces before it
// calls the line damaged.
bool holdsCr(std::span<const std::uint8_t> line) {
  return std::find(line.begin(), line.end(), '\r') != line.end();
}

// The bytes of the record at `offset` of `records` into `image`, where no earlier record lies.
void addRecord(const ByteFields& records, MemoryImage& image, std::size_t offset,
               std::uint64_t address, std::span<const std::uint8_t> bytes) {
  if (!image.add(address, bytes)) throw records.damaged(offset, "a record overlaps an earlier one");
}

std::uint64_t bigEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (const std::uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

// Intel HEX, a line at a time.
class IntelHexReader {
 public:
  IntelHexReader(const ByteFields& records, MemoryImage& image)
      : records_(records), image_(image) {}

  // False for a line that is no record but holds a CR, which may be lines of their own.
  bool line(std::size_t offset, std::span<const std::uint8_t> line, bool piece) {
    if (ended_) throw records_.damaged(offset, "a record after the end-of-file record");
    // ":" count(1) address(2) type(1) data(count) checksum(1), in hex digits.
    std::size_t count = 0;
    std::uint8_t sum = 0;
    if (line[0] != ':' || !hexBytes(line.subspan(1), bytes_, count, sum) || count < 5 ||
        count != 5u + bytes_[0]) {
      if (!piece && holdsCr(line)) return false;
      throw records_.damaged(offset, "a line that is no Intel HEX record");
    }
    if (sum != 0) throw records_.damaged(offset, "a record whose checksum is wrong");
    record(offset, bytes_[1] << 8 | bytes_[2], bytes_[3], {bytes_ + 4, bytes_[0]});
    return true;
  }
  bool ended() const noexcept { return ended_; }

 private:
  void record(std::size_t offset, std::uint64_t address, std::uint8_t type,
              std::span<const std::uint8_t> data) {
    switch (type) {
      case 0x00:  // data
        // srec_cat wraps such a record within its segment, objcopy does not: either may be meant.
        if (segmented_ && address + data.size() > 0x10000)
          throw records_.damaged(offset,
                                 "a record that runs past the end of its 64 KiB segment, "
                                 "which tools read in two ways");
        addRecord(records_, image_, offset, base_ + address, data);
        break;
      case 0x01:  // end of file
        ended_ = true;
        break;
      case 0x02:  // extended segment address: the base is the value times 16
        if (data.size() != 2) throw records_.damaged(offset, "a segment address of another size");
        base_ = bigEndian(data) << 4;
        segmented_ = true;
        break;
      case 0x04:  // extended linear address: the upper 16 bits
        if (data.size() != 2) throw records_.damaged(offset, "a linear address of another size");
        base_ = bigEndian(data) << 16;
        segmented_ = false;
        break;
      case 0x03:  // start addresses, which say nothing of the bytes
      case 0x05:
        break;
      default:
        throw records_.damaged(offset, "a record of an unknown type");
    }
  }

  const ByteFields& records_;
  MemoryImage& image_;
  std::uint8_t bytes_[260];
  std::uint64_t base_ = 0;
  bool segmented_ = false;  // the base is a type 02 segment's, whose offsets wrap at 64 KiB
  bool ended_ = false;
};

// Motorola S-record, a line at a time.
class SRecordReader {
 public:
  SRecordReader(const ByteFields& records, MemoryImage& image) : records_(records), image_(image) {}

  // False for a line that is no record but holds a CR, which may be lines of their own.
  bool line(std::size_t offset, std::span<const std::uint8_t> line, bool piece) {
    if (ended_) throw records_.damaged(offset, "a record after the termination record");
    // "S" type count address data checksum; the count covers address, data and checksum.
    std::size_t count = 0;
    std::uint8_t sum = 0;
    if (line.size() < 4 || line[0] != 'S' || line[1] < '0' || line[1] > '9' ||
        !hexBytes(line.subspan(2), bytes_, count, sum) || count == 0 || count != 1u + bytes_[0]) {
      if (!piece && holdsCr(line)) return false;
      throw records_.damaged(offset, "a line that is no S-record");
    }
    if (sum != 0xFF) throw records_.damaged(offset, "a record whose checksum is wrong");
    record(offset, line[1] - '0', {bytes_, count});
    return true;
  }
  bool ended() const noexcept { return ended_; }

 private:
  void record(std::size_t offset, int type, std::span<const std::uint8_t> record) {
    // The address widths of S0 to S9; S4 is reserved.
    constexpr int kAddressBytes[] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
    const std::size_t width = static_cast<std::size_t>(kAddressBytes[type]);
    if (type == 4 || record.size() < 2 + width)
      throw records_.damaged(offset, "an S-record of an unknown type or too short");
    const std::uint64_t address = bigEndian(record.subspan(1, width));
    if (type >= 1 && type <= 3) {
      addRecord(records_, image_, offset, address,
                record.subspan(1 + width, record.size() - 2 - width));
      ++dataRecords_;
    } else if ((type == 5 || type == 6) && address != dataRecords_) {
      throw records_.damaged(offset,
                             joinText({"a record count of ", std::to_string(address), " after ",
                                       std::to_string(dataRecords_), " data records"}));
    } else if (type >= 7) {
      ended_ = true;
    }
  }

  const ByteFields& records_;
  MemoryImage& image_;
  std::uint8_t bytes_[260];
  std::uint64_t dataRecords_ = 0;
  bool ended_ = false;
};

// Every line of `text` through a Reader of `format`; a text without the end record is cut short
// (a file cut after a data record, as a half-written one is, ends without it).
template <typename Reader>
MemoryImage readRecords(std::string_view name, std::string_view format,
                        std::span<const std::uint8_t> text, MemoryImage image,
                        const BytesRead& read, std::string_view withoutEnd) {
  const ByteFields records(name, format, text);
  Reader reader(records, image);
  forEachLine(text, read, [&](std::size_t offset, std::span<const std::uint8_t> line, bool piece) {
    return reader.line(offset, line, piece);
  });
  if (!reader.ended()) throw records.damaged(text.size(), withoutEnd);
  return image;
}

}  // namespace

MemoryImage readIntelHex(std::string_view name, std::span<const std::uint8_t> text,
                         MemoryImage image, const BytesRead& read) {
  return readRecords<IntelHexReader>(name, "Intel HEX", text, std::move(image), read,
                                     "no end-of-file record: the file ends early");
}

MemoryImage readSRecords(std::string_view name, std::span<const std::uint8_t> text,
                         MemoryImage image, const BytesRead& read) {
  return readRecords<SRecordReader>(name, "S-record", text, std::move(image), read,
                                    "no termination record (S7, S8 or S9): the file ends early");
}

}  // namespace brontel
