/*
 * Words what the commands tell the user: notices, the line check gives each asset, the table
 * listing and the text of failures. Most functions only return a string and leave it to the caller
 * to print it and to put the program's name in front; print alone writes to a stream, and throws
 * when that fails. File paths and section names go through Messages::shown before they are joined
 * in, while addresses, checksums and single bytes are formatted by the two local helpers.
 */
#include "CliMessages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>

#include "FileError.h"
#include "Messages.h"
#include "text/HexDigits.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

// "0x90000000": at least eight hex digits.
std::string address(std::uint64_t value) {
  std::string digits;
  // Digits are put in front, lowest first, until the value is used up and eight are there: 0x1234
  // becomes 0x00001234, 0 becomes eight zeros, and a value past 32 bits takes up to sixteen
  // digits.
  for (; value != 0 || digits.size() < 8; value >>= 4)
    digits.insert(digits.begin(), HexDigits::kUpper[value & 15]);
  return "0x" + digits;
}

std::string byteText(std::uint8_t value) {
  const char text[] = {'0', 'x', HexDigits::kUpper[value >> 4], HexDigits::kUpper[value & 15]};
  // The array has no closing NUL, so the length must be passed along.
  return std::string(text, sizeof text);
}

}  // namespace

std::string CliMessages::noByteFound(std::string_view text) {
  return joinText({"notice: no byte literal (0x and two hex digits) found in '",
                   Messages::shown(text), "': the output is empty"});
}

std::string CliMessages::tableLine(const LinkedTable& table) {
  // The section is left out when it has no name, and the address when the table has no bytes in
  // the image: "logo_Table at 0x90000000, 1024 bytes" is a table without a section name.
  std::string line = table.table;
  if (!table.section.empty()) line += " in " + Messages::shown(table.section);
  if (table.where != LinkedTable::Where::NoBytes) line += " at " + address(table.loadAddress);
  return joinText({line, ", ", std::to_string(table.size), " bytes"});
}

std::string CliMessages::checkLine(std::string_view asset, std::string_view image,
                                   std::string_view elf, const LinkedTable& table,
                                   const AssetComparison* comparison) {
  const std::string start = joinText({Messages::shown(asset), ": "});
  using Where = LinkedTable::Where;
  // The first three cases return without touching comparison, so it may be null for them; for
  // InImage it is dereferenced below and must be set.
  switch (table.where) {
    case Where::NotLinked:
      return joinText({start, table.table, ": not linked: absent from '", Messages::shown(elf),
                       "', or dropped by the linker (--gc-sections drops what nothing uses)"});
    case Where::NoBytes:
      return joinText({start, tableLine(table),
                       ": its section holds no bytes in the image (NOBITS, NOLOAD, or outside "
                       "every loadable segment), so the table reads as zeros"});
    case Where::NotInImage:
      // The range is inclusive: 16 bytes at 0x90000000 end at 0x9000000F. An empty table subtracts
      // nothing, so it shows its start twice and not the address before it.
      return joinText({start, tableLine(table), ": '", Messages::shown(image), "' does not hold ",
                       address(table.loadAddress), " to ",
                       address(table.loadAddress + table.size - (table.size > 0 ? 1 : 0))});
    case Where::InImage:
      break;
  }
  std::string found = joinText({start, tableLine(table), ": "});
  // A local namesake may hold the asset's bytes while the table in use is stale.
  if (table.namesakes > 0)
    found = joinText({start, tableLine(table), " (the one its descriptor points at; ",
                      table.namesakes == 1
                          ? std::string("another symbol of this name, local to its file, is not it")
                          : std::to_string(table.namesakes) +
                                " other symbols of this name, local to their files, are not it",
                      "): "});
  using Verdict = AssetComparison::Verdict;
  switch (comparison->verdict) {
    case Verdict::Same:
      return found + "ok";
    case Verdict::SameWithNul:
      // The table's own size stands earlier in the line and is one larger: a table of 11 bytes is
      // ok for an asset of 10.
      return joinText({found, "ok: the asset's ", std::to_string(comparison->assetSize),
                       " bytes and the string form's NUL"});
    case Verdict::NulUnconfirmed:
      // This line does not say ok: an older asset of 11 bytes that ended in zero would leave the
      // same table as the string form of today's 10 bytes.
      return joinText(
          {found, "the table holds the asset's ", std::to_string(comparison->assetSize),
           " bytes and a NUL, as the string form does, but nothing in the image counts ",
           std::to_string(comparison->assetSize),
           " bytes for it (its descriptor is not linked), so a stale table one byte "
           "longer cannot be ruled out; link the descriptor, or convert it again and "
           "link"});
    case Verdict::SizeDiffers:
      return joinText({found, "the size differs: the asset has ",
                       std::to_string(comparison->assetSize),
                       " bytes now; convert it again and link"});
    case Verdict::BytesDiffer:
      // An empty image name means that the bytes were read from the running target, which changes
      // the wording.
      return joinText(
          {found, "the bytes differ from offset ", std::to_string(comparison->offset), " on (",
           byteText(comparison->tableByte), image.empty() ? " on the target, " : " in the image, ",
           byteText(comparison->assetByte), " in the asset); convert it again and link"});
  }
  // Only a verdict outside the cases above gets here; the line then ends behind the table's
  // details.
  return found;
}

std::string CliMessages::imageRefused(const FirmwareImage::Refused& refused) {
  using Why = FirmwareImage::Refused::Why;
  switch (refused.why) {
    case Why::ElfTakesNoElf:
      return usage(Usage::ElfImageTakesNoElf, refused.image, "--elf");
    case Why::NeedsElf:
      // "an Intel HEX", "a raw": the kind with its article.
      return usage(
          Usage::ImageNeedsElf, refused.image,
          joinText({refused.kind == ImageKind::IntelHex ? "an " : "a ", nameOf(refused.kind)}));
    case Why::PastLastAddress:
      // Leaves the switch for the return below, so that the function returns a text on every path.
      break;
  }
  return usage(Usage::ImagePastLastAddress, refused.image);
}

std::string CliMessages::notInBundle(std::string_view folder) {
  return joinText({"no file of the bundle '", Messages::shown(folder),
                   "' has this path; name an asset by its path in the folder"});
}

std::string CliMessages::tableListing(const std::vector<LinkedTable>& tables,
                                      const std::vector<std::optional<std::uint32_t>>& crcs) {
  struct Row {
    std::string table, section, where, bytes, crc;
  };
  // The headings are the first row, so they count towards the column widths and are printed by the
  // same loop as the tables.
  std::vector<Row> rows{{"TABLE", "SECTION", "LOAD ADDRESS", "BYTES", "CRC-32 (ZLIB)"}};
  std::size_t next = 0;
  std::vector<std::pair<std::string, std::pair<std::uint64_t, std::uint64_t>>> totals;
  for (const LinkedTable& table : tables) {
    const bool held = table.where != LinkedTable::Where::NoBytes;
    // crcs runs parallel to tables but may be shorter or have gaps; the index is tested before the
    // element is read, and a missing value shows as "-".
    const bool crcKnown = next < crcs.size() && crcs[next].has_value();
    std::string crc = crcKnown ? address(crcs[next].value()) : "-";
    ++next;
    rows.push_back({table.table, Messages::shown(table.section),
                    held ? address(table.loadAddress) : "no bytes", std::to_string(table.size),
                    std::move(crc)});
    // A linear search over a vector keeps the sections in the order in which they first appear.
    // Tables without bytes in the image count towards their section's total too.
    auto total = std::find_if(totals.begin(), totals.end(), [&](const auto& entry) {
      return entry.first == rows.back().section;
    });
    // insert returns an iterator to the new element, which stays right even when the vector had to
    // grow; the old end would not.
    if (total == totals.end()) total = totals.insert(totals.end(), {rows.back().section, {0, 0}});
    total->second.first += 1;
    total->second.second += table.size;
  }
  // Four widths for five columns: the checksum comes last and needs no padding.
  std::size_t widths[4] = {0, 0, 0, 0};
  for (const Row& row : rows) {
    widths[0] = std::max(widths[0], row.table.size());
    widths[1] = std::max(widths[1], row.section.size());
    widths[2] = std::max(widths[2], row.where.size());
    widths[3] = std::max(widths[3], row.bytes.size());
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line = row.table;
    // Each resize pads to a column counted from the start of the line, with two spaces between
    // columns: with widths of 10 and 7, the section starts at 12 and the address at 21. No cell is
    // cut, as the widths are the largest sizes found above.
    line.resize(widths[0] + 2, ' ');
    line += row.section;
    line.resize(widths[0] + widths[1] + 4, ' ');
    line += row.where;
    line.resize(widths[0] + widths[1] + widths[2] + 6, ' ');
    line += row.bytes;
    line.resize(widths[0] + widths[1] + widths[2] + widths[3] + 8, ' ');
    text += line + row.crc + "\n";
  }
  for (const auto& [section, count] : totals) {
    text += joinText({section, ": ", std::to_string(count.first),
                      count.first == 1 ? " table, " : " tables, ", std::to_string(count.second),
                      " bytes\n"});
  }
  return text;
}

std::string CliMessages::bundleEmpty(std::string_view folder) {
  return joinText({"'", Messages::shown(folder),
                   "' holds no file to bundle (names that begin with \".\" are left out)"});
}

std::string CliMessages::bundleEmptyList(std::string_view file) {
  return joinText({"'", Messages::shown(file),
                   "' is empty, and the list form has no valid C for an empty table; use "
                   "--table-form string, incbin or embed, or leave the file out"});
}

std::string CliMessages::bundleNameUnusable(std::string_view file, std::string_view name) {
  return joinText({"'", Messages::shown(file), "' gives no usable array name ('", name,
                   "'); rename the file or give the bundle another --name"});
}

std::string CliMessages::bundleClash(std::string_view earlier, std::string_view file,
                                     std::string_view name) {
  // An empty earlier means that the clash is with a name of the index itself and not with another
  // file.
  if (earlier.empty())
    return joinText({"'", Messages::shown(file), "' would declare ", name,
                     ", which the bundle's index declares itself; rename the file"});
  return joinText({"'", Messages::shown(earlier), "' and '", Messages::shown(file),
                   "' would both declare ", name, "; rename one of the files"});
}

std::string CliMessages::deviceRefused(std::uint64_t first, std::uint64_t last) {
  return joinText({"the target does not let ", address(first), " to ", address(last),
                   " be read: is the QSPI flash memory-mapped?"});
}

std::string CliMessages::deviceFailure(RemoteFailure::Kind kind, std::string_view server,
                                       std::uint32_t timeoutMs, std::string_view detail) {
  using Kind = RemoteFailure::Kind;
  // "5", "0.5": the seconds as --timeout takes them.
  std::string seconds = std::to_string(timeoutMs / 1000);
  if (timeoutMs % 1000 != 0) {
    // Adding 1000 and dropping the first digit keeps leading zeros: for 2050 ms the rest of 50
    // gives "1050", then "050", and the text reads "2.05".
    std::string thousandths = std::to_string(1000 + timeoutMs % 1000).substr(1);
    // The rest is not zero here, so a digit other than 0 is always found; 500 ms ends as "0.5",
    // and 5000 ms skips this block and reads "5".
    thousandths.erase(thousandths.find_last_not_of('0') + 1);
    seconds.append(".").append(thousandths);
  }
  switch (kind) {
    case Kind::Connect:
      return joinText({"cannot connect to the GDB server at ", server, ": ", detail});
    case Kind::Closed:
      return joinText({"the GDB server at ", server, " closed the connection"});
    case Kind::Timeout:
      return joinText(
          {"no reply from the GDB server at ", server, " within ", seconds, " s (--timeout)"});
    case Kind::Refused:
      return joinText({"the GDB server at ", server, " refused a request: ", detail});
    case Kind::Protocol:
      break;
  }
  return joinText(
      {"the GDB server at ", server, " sent what the protocol does not allow: ", detail});
}

std::string CliMessages::unexpected(std::string_view what) {
  return joinText({"unexpected failure: ", Messages::shown(what)});
}

// The count is not tested here, so calling this only for counts above 4294967295 is up to the
// caller.
std::string CliMessages::countPast32Bits(std::string_view descriptor, std::uint64_t count) {
  return joinText({"notice: the descriptor ", descriptor, " counts ", std::to_string(count),
                   " bytes, more than a 32-bit count field holds (at most ",
                   std::to_string(std::numeric_limits<std::uint32_t>::max()),
                   "): on a 32-bit target take the count from the header's SIZE or the table"});
}

std::string CliMessages::utf16Text(std::string_view text) {
  return joinText({"notice: '", Messages::shown(text),
                   "' starts with a UTF-16 byte-order mark, but to-bin reads 8-bit text (ASCII, "
                   "UTF-8 or a code page): save it as UTF-8 and convert it again"});
}

namespace {

// In the order of CliMessages::Usage.

}  // namespace

std::string CliMessages::fillSlots(std::string_view pattern,
                                   std::span<const std::string_view> values) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // "%1" takes the first value. For "%0" the subtraction gives -1, which the cast turns into a
    // huge number, so it fails the test below as a '%' without a slot does; with two values, "%3"
    // is likewise copied as it stands.
    const std::size_t slot = i + 1 < pattern.size() && pattern[i] == '%'
                                 ? static_cast<std::size_t>(pattern[i + 1] - '1')
                                 : values.size();
    if (slot < values.size()) {
      // Only the pattern is scanned, so a file name that contains "%1" is not filled in again. The
      // extra step skips the digit.
      text += Messages::shown(values[slot]);
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string_view CliMessages::inputHelp() {
  // The text starts right behind the parenthesis to avoid an empty first line, and its line breaks
  // are printed as they stand.
  return R"(INPUT is a file, or - for standard input. Every input is read to its end, whatever its kind:
a file, a pipe or a device.
)";
}

int CliMessages::print(std::ostream& out, std::string_view text) {
  out << text;
  // Buffered text may fail only when it is written out, on a full disk for instance, so the flush
  // has to come before the test.
  out.flush();
  if (!out) {
    // A failed stream need not set errno; EIO then gives the message a reason. The error names
    // standard output whichever stream was passed.
    throw FileError::writeFailed(Messages::kStandardOutput, std::strerror(errno ? errno : EIO));
  }
  // Equals CliApp::kOk, so a caller can return it directly as the exit status.
  return 0;
}

std::string_view CliMessages::exitStatusHelp() {
  // These numbers repeat CliApp::Status by hand and must change along with it.
  return R"(Exit status:
  0  success
  1  file error: an input cannot be opened or read, an output cannot be created or written;
     check: an asset that the image does not hold intact; or any other failure, after which
     no output is left half written
  2  usage error: an unknown command or option, or a missing or invalid value
)";
}

}  // namespace brontel
