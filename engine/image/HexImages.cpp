#include "image/HexImages.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ctext/HexText.h"
#include "image/ByteFields.h"
#include "stream/RegionsAhead.h"
#include "stream/Spares.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
// The most threads that decode a text's regions ahead.
constexpr std::size_t kMostAhead = 8;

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

// A line of a record text decoded before its meaning is read: where it starts, whether it is a
// record with a right checksum, and where its bytes are in the store of its region. Data records
// that follow each other, each at the address where the one before ends, are one line of the
// data of them all, a run, whose records are its pieces.
struct DecodedLine {
  enum class Status : std::uint8_t { Record, NoRecord, WrongChecksum };
  std::size_t offset = 0;
  std::uint32_t at = 0, count = 0;           // the record's bytes; of a run, its data
  std::uint64_t address = 0;                 // a run's, as its first record gives it
  std::uint32_t firstPiece = 0, pieces = 0;  // a run's records; none for any other line
  std::uint8_t type = 0;                     // an S-record's type digit
  Status status = Status::Record;
};

// One record of a run: where it starts, from the run's first line, and how many data bytes it
// holds. Eight bytes, as there is one for each record of the regions held.
struct RunPiece {
  std::uint32_t after;
  std::uint32_t count;
};

// The lines of a region, decoded; the first that is no record or whose checksum is wrong ends
// it, as the reader stops there.
struct DecodedRegion {
  std::vector<DecodedLine> lines;
  std::vector<RunPiece> pieces;
  std::vector<std::uint8_t> bytes;
};

// The damage that a decoded line is before its meaning is read, in the words of a format: a line
// after the end record, one that is no record, or a wrong checksum.
struct LineDamage {
  std::string_view afterEnd, noRecord;
};
void refuseDamaged(const ByteFields& records, const DecodedLine& line, bool ended,
                   const LineDamage& words) {
  if (ended) throw records.damaged(line.offset, words.afterEnd);
  if (line.status == DecodedLine::Status::NoRecord)
    throw records.damaged(line.offset, words.noRecord);
  if (line.status == DecodedLine::Status::WrongChecksum)
    throw records.damaged(line.offset, "a record whose checksum is wrong");
}

// Each record of a run with its own offset, address and data, for a reader to take one by one
// where the run as a whole does not fit.
template <typename Each>
void forEachPiece(const DecodedLine& run, const std::uint8_t* data, const RunPiece* pieces,
                  Each each) {
  std::uint64_t address = run.address;
  for (const RunPiece* piece = pieces; piece != pieces + run.pieces; ++piece) {
    each(run.offset + piece->after, address, std::span<const std::uint8_t>(data, piece->count));
    address += piece->count;
    data += piece->count;
  }
}

// Where a data record's data lies in its decoded bytes, and at what address.
struct DataRecord {
  std::uint64_t address;
  std::size_t begin, size;
};

// Intel HEX, a line at a time.
class IntelHexReader {
 public:
  static constexpr LineDamage kDamage = {"a record after the end-of-file record",
                                         "a line that is no Intel HEX record"};
  IntelHexReader(const ByteFields& records, MemoryImage& image)
      : records_(records), image_(image) {}

  // ":" count(1) address(2) type(1) data(count) checksum(1), in hex digits.
  static DecodedLine::Status decode(std::span<const std::uint8_t> line, std::uint8_t (&bytes)[260],
                                    std::size_t& count, std::uint8_t&) {
    std::uint8_t sum = 0;
    if (line[0] != ':' || !hexBytes(line.subspan(1), bytes, count, sum) || count < 5 ||
        count != 5u + bytes[0])
      return DecodedLine::Status::NoRecord;
    return sum == 0 ? DecodedLine::Status::Record : DecodedLine::Status::WrongChecksum;
  }
  // A data record's data, with its 16-bit address field; nothing for any other record.
  static std::optional<DataRecord> dataOf(const std::uint8_t* bytes, std::size_t, std::uint8_t) {
    if (bytes[3] != 0x00) return std::nullopt;
    return DataRecord{static_cast<std::uint64_t>(bytes[1] << 8 | bytes[2]), 4, bytes[0]};
  }
  // A run of data records, at once where it may be; else record by record, which finds the
  // first that is damaged.
  void applyRun(const DecodedLine& run, const std::uint8_t* data, const RunPiece* pieces) {
    refuseDamaged(records_, run, ended_, kDamage);
    const bool wraps = segmented_ && run.address + run.count > 0x10000;
    if (!wraps && image_.add(base_ + run.address, {data, run.count})) return;
    forEachPiece(run, data, pieces, [&](std::size_t offset, std::uint64_t address, auto bytes) {
      record(offset, address, 0x00, bytes);
    });
  }
  // What the decoded line means; throws where it is damage.
  void apply(const DecodedLine& line, const std::uint8_t* bytes) {
    refuseDamaged(records_, line, ended_, kDamage);
    record(line.offset, bytes[1] << 8 | bytes[2], bytes[3], {bytes + 4, bytes[0]});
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
  std::uint64_t base_ = 0;
  bool segmented_ = false;  // the base is a type 02 segment's, whose offsets wrap at 64 KiB
  bool ended_ = false;
};

// Motorola S-record, a line at a time.
class SRecordReader {
 public:
  static constexpr LineDamage kDamage = {"a record after the termination record",
                                         "a line that is no S-record"};
  SRecordReader(const ByteFields& records, MemoryImage& image) : records_(records), image_(image) {}

  // "S" type count address data checksum; the count covers address, data and checksum.
  static DecodedLine::Status decode(std::span<const std::uint8_t> line, std::uint8_t (&bytes)[260],
                                    std::size_t& count, std::uint8_t& type) {
    std::uint8_t sum = 0;
    if (line.size() < 4 || line[0] != 'S' || line[1] < '0' || line[1] > '9' ||
        !hexBytes(line.subspan(2), bytes, count, sum) || count == 0 || count != 1u + bytes[0])
      return DecodedLine::Status::NoRecord;
    type = static_cast<std::uint8_t>(line[1] - '0');
    return sum == 0xFF ? DecodedLine::Status::Record : DecodedLine::Status::WrongChecksum;
  }
  // An S1, S2 or S3 record's data, with its address; nothing for any other record.
  static std::optional<DataRecord> dataOf(const std::uint8_t* bytes, std::size_t count,
                                          std::uint8_t type) {
    const std::size_t width = type + 1u;
    if (type < 1 || type > 3 || count < 2 + width) return std::nullopt;
    return DataRecord{bigEndian({bytes + 1, width}), 1 + width, count - 2 - width};
  }
  // A run of data records, at once where it may be; else record by record, which finds the
  // first that is damaged.
  void applyRun(const DecodedLine& run, const std::uint8_t* data, const RunPiece* pieces) {
    refuseDamaged(records_, run, ended_, kDamage);
    if (image_.add(run.address, {data, run.count})) {
      dataRecords_ += run.pieces;
      return;
    }
    forEachPiece(run, data, pieces, [&](std::size_t offset, std::uint64_t address, auto bytes) {
      addData(offset, address, bytes);
    });
  }
  // What the decoded line means; throws where it is damage.
  void apply(const DecodedLine& line, const std::uint8_t* bytes) {
    refuseDamaged(records_, line, ended_, kDamage);
    record(line.offset, line.type, {bytes, line.count});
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
      addData(offset, address, record.subspan(1 + width, record.size() - 2 - width));
    } else if ((type == 5 || type == 6) && address != dataRecords_) {
      throw records_.damaged(offset,
                             joinText({"a record count of ", std::to_string(address), " after ",
                                       std::to_string(dataRecords_), " data records"}));
    } else if (type >= 7) {
      ended_ = true;
    }
  }

  // A data record's bytes, counted for the S5 and S6 records.
  void addData(std::size_t offset, std::uint64_t address, std::span<const std::uint8_t> data) {
    addRecord(records_, image_, offset, address, data);
    ++dataRecords_;
  }

  const ByteFields& records_;
  MemoryImage& image_;
  std::uint64_t dataRecords_ = 0;
  bool ended_ = false;
};

// Where the line that starts at `start` ends: at the next `end` character, or at `stop`.
std::size_t endOfLine(std::span<const std::uint8_t> text, std::size_t start, std::size_t stop,
                      char end) {
  const void* found = std::memchr(text.data() + start, end, stop - start);
  return found ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - text.data())
               : stop;
}

// Decodes the lines of a region into `region`; false once one is no record or has a wrong
// checksum, which ends the region.
template <typename Reader>
class RegionDecoder {
 public:
  RegionDecoder(std::span<const std::uint8_t> text, std::size_t offset, DecodedRegion& region)
      : text_(text), offset_(offset), region_(region) {}

  // Every line of the region, without its line end (LF, CR LF or CR); empty lines left out. A
  // line that is no record but holds a CR is lines that end with CR alone, each a line of its
  // own. False where a line ended the region.
  bool run() {
    for (std::size_t start = 0; start < text_.size();) {
      const std::size_t next = endOfLine(text_, start, text_.size(), '\n');
      std::size_t end = next;
      if (end > start && text_[end - 1] == '\r') --end;
      if (end > start && !take(start, end, false)) return false;
      start = next + 1;
    }
    return true;
  }

 private:
  bool take(std::size_t start, std::size_t end, bool piece) {
    const std::span<const std::uint8_t> line = text_.subspan(start, end - start);
    DecodedLine decoded;
    decoded.offset = offset_ + start;
    std::size_t count = 0;
    decoded.status = Reader::decode(line, bytes_, count, decoded.type);
    if (decoded.status == DecodedLine::Status::NoRecord && !piece && holdsCr(line)) {
      for (std::size_t at = start; at < end;) {
        const std::size_t pieceEnd = endOfLine(text_, at, end, '\r');
        if (pieceEnd > at && !take(at, pieceEnd, true)) return false;
        at = pieceEnd + 1;
      }
      return true;
    }
    decoded.at = static_cast<std::uint32_t>(region_.bytes.size());
    decoded.count = static_cast<std::uint32_t>(count);
    if (decoded.status != DecodedLine::Status::Record) {
      region_.lines.push_back(decoded);
      return false;
    }
    if (const auto data = Reader::dataOf(bytes_, count, decoded.type)) {
      addData(decoded, *data);
    } else {
      region_.bytes.insert(region_.bytes.end(), bytes_, bytes_ + count);
      region_.lines.push_back(decoded);
    }
    return true;
  }

  // A data record: more of the run before it where it begins at that run's end, else a run of
  // its own.
  void addData(DecodedLine decoded, const DataRecord& data) {
    region_.bytes.insert(region_.bytes.end(), bytes_ + data.begin, bytes_ + data.begin + data.size);
    const auto size = static_cast<std::uint32_t>(data.size);
    if (!region_.lines.empty()) {
      DecodedLine& last = region_.lines.back();
      if (last.pieces > 0 && last.type == decoded.type &&
          last.address + last.count == data.address && decoded.offset - last.offset <= UINT32_MAX &&
          last.count <= UINT32_MAX - size) {
        last.count += size;
        ++last.pieces;
        region_.pieces.push_back({static_cast<std::uint32_t>(decoded.offset - last.offset), size});
        return;
      }
    }
    decoded.count = size;
    decoded.address = data.address;
    decoded.firstPiece = static_cast<std::uint32_t>(region_.pieces.size());
    decoded.pieces = 1;
    region_.pieces.push_back({0, size});
    region_.lines.push_back(decoded);
  }

  std::span<const std::uint8_t> text_;
  std::size_t offset_;
  DecodedRegion& region_;
  std::uint8_t bytes_[260];
};

// Where a piece of a region may end: after its last LF, or else its last CR, which ends a line
// as well where no LF follows; 0 where it holds neither.
std::size_t wholeLinesOf(std::span<const std::uint8_t> piece) {
  for (const std::uint8_t end : {std::uint8_t{'\n'}, std::uint8_t{'\r'}}) {
    const auto last = std::find(piece.rbegin(), piece.rend(), end);
    if (last != piece.rend()) return static_cast<std::size_t>(piece.rend() - last);
  }
  return 0;
}

// Decodes region `part`, at `offset` in the text, from what `copy` gives of it into `buffer`,
// a piece of whole lines at a time, so that a thread holds a piece of the text, not its region.
template <typename Reader>
void decodeCopied(std::span<const std::uint8_t> part, std::size_t offset, DecodedRegion& decoded,
                  const PartCopy& copy, std::vector<std::uint8_t>& buffer) {
  for (std::size_t at = 0, want = kCopyPiece; at < part.size();) {
    want = std::min(want, part.size() - at);
    const auto bytes = copy(part.subspan(at, want), buffer);
    const std::size_t whole = at + want == part.size() ? bytes.size() : wholeLinesOf(bytes);
    if (whole == 0) {
      want *= 2;  // a line longer than a piece
      continue;
    }
    if (!RegionDecoder<Reader>(bytes.first(whole), offset + at, decoded).run()) return;
    at += whole;
    want = kCopyPiece;
  }
}

// Tells `read` of every byte of a text, so that every page, of any size up to 64 KiB, lies whole
// in one part told: the inside of each region, its whole blocks of 64 KiB, from the thread that
// decodes it, and, in order, every few regions, all that the reader has passed since it last
// told, up to a block's start. That holds the bytes near the regions' ends, and again the
// insides, which costs little: a page told twice is gone already, whereas each part told stops
// every thread that reads the text.
class ToldWhole {
 public:
  // What the thread that decodes `part` tells.
  static std::span<const std::uint8_t> inside(std::span<const std::uint8_t> part) {
    const std::uint8_t* from = up(part.data());
    const std::uint8_t* to = down(part.data() + part.size());
    return from < to ? std::span(from, to) : part.last(0);
  }

  ToldWhole(const BytesRead& read, std::span<const std::uint8_t> text)
      : read_(read), next_(text.data()) {}
  // Region `part`, the next in order, has been read.
  void regionRead(std::span<const std::uint8_t> part) {
    if (++regions_ % kRegionsATell != 0) return;
    const auto in = inside(part);
    tellUpTo(in.empty() ? down(part.data() + part.size()) : in.data());
  }
  void ended(std::span<const std::uint8_t> text) { tellUpTo(text.data() + text.size()); }

 private:
  static constexpr std::uintptr_t kBlock = 64 * 1024;
  static constexpr std::size_t kRegionsATell = 8;

  static const std::uint8_t* down(const std::uint8_t* at) {
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    return at - (address % kBlock);
  }
  static const std::uint8_t* up(const std::uint8_t* at) {
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    return address % kBlock == 0 ? at : at + (kBlock - address % kBlock);
  }
  void tellUpTo(const std::uint8_t* end) {
    if (read_ && end > next_) read_(std::span(next_, end));
    next_ = std::max(next_, end);
  }

  const BytesRead& read_;
  const std::uint8_t* next_;
  std::size_t regions_ = 0;
};

// Every line of `text` through a Reader of `format`; a text without the end record is cut short
// (a file cut after a data record, as a half-written one is, ends without it). The lines are
// decoded ahead in threads, a region at a time, and read in order; a UTF-8 byte-order mark
// before the first is left out.
template <typename Reader>
MemoryImage readRecords(std::string_view name, std::string_view format,
                        std::span<const std::uint8_t> text, MemoryImage image,
                        const BytesRead& read, std::string_view withoutEnd, std::size_t region,
                        const PartCopy& copy) {
  const ByteFields records(name, format, text);
  Reader reader(records, image);
  const bool marked = text.size() >= 3 && std::equal(std::begin(kByteOrderMark),
                                                     std::end(kByteOrderMark), text.begin());
  const std::size_t start = marked ? 3 : 0;
  const auto lines = text.subspan(start);
  // The stores of the regions read and the buffers of their copies go back to the threads.
  Spares<DecodedRegion> spares;
  Spares<std::vector<std::uint8_t>> buffers;
  auto decode = [&](std::size_t, std::span<const std::uint8_t> part) {
    DecodedRegion decoded = spares.take();
    decoded.lines.clear();
    decoded.pieces.clear();
    decoded.bytes.clear();
    const auto offset = static_cast<std::size_t>(part.data() - text.data());
    if (copy) {
      std::vector<std::uint8_t> buffer = buffers.take();
      decodeCopied<Reader>(part, offset, decoded, copy, buffer);
      buffers.give(std::move(buffer));
    } else {
      RegionDecoder<Reader>(part, offset, decoded).run();
    }
    // What the records say is all in the store now: the text's pages may go at once.
    const auto inside = ToldWhole::inside(part);
    if (read && !inside.empty()) read(inside);
    return decoded;
  };
  auto apply = [&](const DecodedRegion& decoded) {
    for (const DecodedLine& line : decoded.lines) {
      const std::uint8_t* bytes = decoded.bytes.data() + line.at;
      if (line.pieces > 0) {
        reader.applyRun(line, bytes, decoded.pieces.data() + line.firstPiece);
      } else {
        reader.apply(line, bytes);
      }
    }
  };
  ToldWhole told(read, lines);
  // A text of one region is read without a thread: the reader works on it itself.
  const std::size_t threads =
      lines.size() <= region ? 0 : RegionsAhead<DecodedRegion>::threadsFor(kMostAhead);
  // A CR alone ends a line too, so that a text of such lines is cut into regions as well.
  RegionsAhead<DecodedRegion> ahead(lines, region, 0, threads, decode, copy, LineEnds::LfOrCr);
  std::size_t index = 0;
  for (auto part = ahead.region(index); part; part = ahead.region(++index)) {
    DecodedRegion decoded = ahead.take(index);
    apply(decoded);
    told.regionRead(*part);
    spares.give(std::move(decoded));
  }
  told.ended(lines);
  if (!reader.ended()) throw records.damaged(text.size(), withoutEnd);
  return image;
}

}  // namespace

MemoryImage readIntelHex(std::string_view name, std::span<const std::uint8_t> text,
                         MemoryImage image, const BytesRead& read, std::size_t region,
                         const PartCopy& copy) {
  return readRecords<IntelHexReader>(name, "Intel HEX", text, std::move(image), read,
                                     "no end-of-file record: the file ends early", region, copy);
}

MemoryImage readSRecords(std::string_view name, std::span<const std::uint8_t> text,
                         MemoryImage image, const BytesRead& read, std::size_t region,
                         const PartCopy& copy) {
  return readRecords<SRecordReader>(name, "S-record", text, std::move(image), read,
                                    "no termination record (S7, S8 or S9): the file ends early",
                                    region, copy);
}

}  // namespace brontel
