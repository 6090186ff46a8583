#include "image/HexImages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "image/ByteFields.h"
#include "text/HexDigits.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The lines of a record text, each with the offset where it starts, without their line ends;
// empty lines and a UTF-8 byte-order mark before the first left out.
template <typename Each>
void forEachLine(std::span<const std::uint8_t> text, Each each) {
  std::size_t start = 0;
  if (text.size() >= 3 &&
      std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), text.begin()))
    start = 3;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (end > start) each(start, text.subspan(start, end - start));
    start = end + 1;
  }
}

// The bytes that the hex digits of `digits` stand for; false where one is no hex digit or
// their count is odd.
bool hexBytes(std::span<const std::uint8_t> digits, std::vector<std::uint8_t>& bytes) {
  if (digits.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const std::uint8_t high = HexDigits::valueOf(digits[i]),
                       low = HexDigits::valueOf(digits[i + 1]);
    if ((high | low) > 15) return false;
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return true;
}

// The bytes of the record at `offset` of `records` into `image`, where no earlier record lies.
void addRecord(const ByteFields& records, MemoryImage& image, std::size_t offset,
               std::uint64_t address, std::span<const std::uint8_t> bytes) {
  if (!image.add(address, bytes)) throw records.damaged(offset, "a record overlaps an earlier one");
}

// The record's bytes added up, as both checksums are made.
std::uint8_t byteSum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (const std::uint8_t byte : bytes) sum = static_cast<std::uint8_t>(sum + byte);
  return sum;
}

std::uint64_t bigEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (const std::uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

}  // namespace

MemoryImage readIntelHex(std::string_view name, std::span<const std::uint8_t> text) {
  const ByteFields records(name, "Intel HEX", text);
  MemoryImage image;
  std::uint64_t base = 0;
  bool segmented = false;  // the base is a type 02 segment's, whose offsets wrap at 64 KiB
  bool ended = false;
  std::vector<std::uint8_t> bytes;
  forEachLine(text, [&](std::size_t offset, std::span<const std::uint8_t> line) {
    if (ended) throw records.damaged(offset, "a record after the end-of-file record");
    // ":" count(1) address(2) type(1) data(count) checksum(1), in hex digits.
    if (line[0] != ':' || !hexBytes(line.subspan(1), bytes) || bytes.size() < 5 ||
        bytes.size() != 5u + bytes[0])
      throw records.damaged(offset, "a line that is no Intel HEX record");
    if (byteSum(bytes) != 0) throw records.damaged(offset, "a record whose checksum is wrong");
    const std::span<const std::uint8_t> data(bytes.data() + 4, bytes[0]);
    const std::uint64_t address = bytes[1] << 8 | bytes[2];
    switch (bytes[3]) {
      case 0x00:  // data
        // srec_cat wraps such a record within its segment, objcopy does not: either may be meant.
        if (segmented && address + data.size() > 0x10000)
          throw records.damaged(offset,
                                "a record that runs past the end of its 64 KiB segment, "
                                "which tools read in two ways");
        addRecord(records, image, offset, base + address, data);
        break;
      case 0x01:  // end of file
        ended = true;
        break;
      case 0x02:  // extended segment address: the base is the value times 16
        if (data.size() != 2) throw records.damaged(offset, "a segment address of another size");
        base = bigEndian(data) << 4;
        segmented = true;
        break;
      case 0x04:  // extended linear address: the upper 16 bits
        if (data.size() != 2) throw records.damaged(offset, "a linear address of another size");
        base = bigEndian(data) << 16;
        segmented = false;
        break;
      case 0x03:  // start addresses, which say nothing of the bytes
      case 0x05:
        break;
      default:
        throw records.damaged(offset, "a record of an unknown type");
    }
  });
  // A file cut after a data record, as a half-written one is, ends without it.
  if (!ended) throw records.damaged(text.size(), "no end-of-file record: the file ends early");
  return image;
}

MemoryImage readSRecords(std::string_view name, std::span<const std::uint8_t> text) {
  const ByteFields records(name, "S-record", text);
  MemoryImage image;
  std::vector<std::uint8_t> bytes;
  std::uint64_t dataRecords = 0;
  bool ended = false;
  forEachLine(text, [&](std::size_t offset, std::span<const std::uint8_t> line) {
    if (ended) throw records.damaged(offset, "a record after the termination record");
    // "S" type count address data checksum; the count covers address, data and checksum.
    if (line.size() < 4 || line[0] != 'S' || line[1] < '0' || line[1] > '9' ||
        !hexBytes(line.subspan(2), bytes) || bytes.empty() || bytes.size() != 1u + bytes[0])
      throw records.damaged(offset, "a line that is no S-record");
    if (byteSum(bytes) != 0xFF) throw records.damaged(offset, "a record whose checksum is wrong");
    const int type = line[1] - '0';
    // The address widths of S0 to S9; S4 is reserved.
    constexpr int kAddressBytes[] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
    const std::size_t width = static_cast<std::size_t>(kAddressBytes[type]);
    if (type == 4 || bytes.size() < 2 + width)
      throw records.damaged(offset, "an S-record of an unknown type or too short");
    const std::span<const std::uint8_t> record(bytes);
    const std::uint64_t address = bigEndian(record.subspan(1, width));
    if (type >= 1 && type <= 3) {
      addRecord(records, image, offset, address,
                record.subspan(1 + width, bytes.size() - 2 - width));
      ++dataRecords;
    } else if ((type == 5 || type == 6) && address != dataRecords) {
      throw records.damaged(offset,
                            joinText({"a record count of ", std::to_string(address), " after ",
                                      std::to_string(dataRecords), " data records"}));
    } else if (type >= 7) {
      ended = true;
    }
  });
  if (!ended)
    throw records.damaged(text.size(), "no termination record (S7, S8 or S9): the file ends early");
  return image;
}

}  // namespace brontel
