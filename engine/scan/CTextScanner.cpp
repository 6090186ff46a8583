#include "scan/CTextScanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "FileError.h"
#include "Messages.h"
#include "ctext/CTextLayout.h"
#include "ctext/HexText.h"
#include "text/HexDigits.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

using namespace CTextLayout;

// The bytes of one line of a string table: '"', up to kStringLineBytes escapes, then '"' or
// '";'. Returns false, with `bytes` unchanged, for any other line; `last` tells the table's end.
bool decodeStringLine(std::string_view line, std::string& bytes, bool& last) {
  if (line.empty() || line.front() != kQuote) return false;
  std::string_view escapes = line.substr(1);
  last = escapes.ends_with(kStringTableEnd);
  if (last) {
    escapes.remove_suffix(kStringTableEnd.size());
  } else if (escapes.ends_with(kQuote)) {
    escapes.remove_suffix(1);
  } else {
    return false;
  }
  if (escapes.size() % kEscapeChars != 0 || escapes.size() / kEscapeChars > kStringLineBytes)
    return false;
  const std::size_t before = bytes.size();
  std::size_t at = 0;
  // 16 escapes at a time, then one by one.
  std::uint8_t sixteen[HexText::kRowBytes];
  for (; escapes.size() - at >= HexText::kRowBytes * kEscapeChars;
       at += HexText::kRowBytes * kEscapeChars) {
    if (!HexText::takeEscapes(escapes.data() + at, sixteen)) break;
    bytes.append(reinterpret_cast<const char*>(sixteen), sizeof sixteen);
  }
  for (; at < escapes.size(); at += kEscapeChars) {
    const std::uint8_t high = HexDigits::valueOf(escapes[at + kDigitsAt]);
    const std::uint8_t low = HexDigits::valueOf(escapes[at + kDigitsAt + 1]);
    if (escapes.substr(at, kEscape.size()) != kEscape || (high | low) > 15) {
      bytes.resize(before);
      return false;
    }
    bytes += static_cast<char>(high << 4 | low);
  }
  return true;
}

// Whether a line that begins with a character may be a line of the layout outside a string
// table; every other line, such as a byte row, only ends what the lines before it began.
constexpr auto kMayBeLayout = [] {
  std::array<bool, 256> table{};
  for (const std::string_view start : {kStringPrologue[0], kStringEpilogue[0], kMsvcGuard,
                                       kErrorStart, kTableType, kExtern, kIncbinStart, kEmbedStart})
    table[static_cast<unsigned char>(start.front())] = true;
  return table;
}();
constexpr bool mayBeLayout(char first) { return kMayBeLayout[static_cast<unsigned char>(first)]; }

// The bytes of the full lines of a string table at the start of `text`, appended to `bytes`;
// returns the characters taken, and adds the lines to `lines`.
std::size_t takeFullStringLines(std::string_view text, std::string& bytes, std::uint64_t& lines) {
  static_assert(kStringLineBytes == 64, "HexText reads lines of 64 escapes");
  const std::size_t most = text.size() / (kStringLineBytes * kEscapeChars) + 1;
  const std::size_t before = bytes.size();
  bytes.resize(before + most * kStringLineBytes);
  std::size_t consumed = 0;
  const std::size_t taken = HexText::takeStringLines(
      text.data(), text.size(), reinterpret_cast<std::uint8_t*>(bytes.data() + before), most,
      consumed);
  bytes.resize(before + taken * kStringLineBytes);
  lines += taken;
  return consumed;
}

// The path of an incbin table's line, its octal escapes undone.
std::string incbinPath(std::string_view escaped) {
  std::string path;
  for (std::size_t at = 0; at < escaped.size(); ++at) {
    const std::string_view digits = escaped.substr(std::min(at + 2, escaped.size()), 3);
    const bool octal = escaped.substr(at, 2) == "\\\\" && digits.size() == 3 &&
                       digits.find_first_not_of("01234567") == std::string_view::npos;
    if (octal) {
      path +=
          static_cast<char>((digits[0] - '0') << 6 | (digits[1] - '0') << 3 | (digits[2] - '0'));
      at += 4;
    } else {
      path += escaped[at];
    }
  }
  return path;
}

}  // namespace

// Counts what reaches the sink.
class CTextScanner::Counting : public ByteSink {
 public:
  Counting(ByteSink& out, std::uint64_t& count) : out_(out), count_(count) {}
  void write(const char* data, std::size_t size) override {
    out_.write(data, size);
    count_ += size;
  }

 private:
  ByteSink& out_;
  std::uint64_t& count_;
};

void CTextScanner::run(const SweepContext& context) {
  found_ = 0;
  utf16_ = false;
  Counting out(out_, found_);
  context.pacer.start(context.source.expectedSize());
  ByteRowWriter rows(context.listing);
  ByteLiteralScanner::Machine machine(out, rows);
  auto feed = [&](std::string_view text) {
    machine.feed({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  };
  std::string decoded;
  auto emitDecoded = [&] {
    out.write(decoded.data(), decoded.size());
    rows.add({reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size()});
  };

  std::string line;            // the current line so far, while it may still be one of ours
  bool overlong = false;       // the current line is longer than any of ours: passed through
  std::uint64_t newlines = 0;  // the lines before the current one
  std::size_t prologue = 0;    // how many lines of kStringPrologue have just been seen
  bool headNext = false;       // the prologue is complete: a head line starts a table
  std::string declared;        // the table that the line before declared, if it is a declaration
  std::string declaredFirst;   // the table declared just before the prologue
  std::string table;           // the string table being read, if any
  std::uint64_t headLine = 0;
  std::string ended;         // the string table that ended just before
  std::size_t afterEnd = 0;  // how many lines of its epilogue and MSVC stop have been seen
  bool first = true;
  auto broken = [&](std::uint64_t lineNumber, bool textEnded) {
    return FileError::readFailed(name_, Messages::brokenStringTable(table, headLine, lineNumber,
                                                                    textEnded, kStringLineBytes));
  };

  // What to do with one line instead of scanning it: replace it whole by `decoded` (a table
  // line), or skip its first `skip` characters.
  struct LineAction {
    bool table = false;
    std::size_t skip = 0;
  };
  // Takes one whole line (without its '\n').
  auto takeLine = [&](std::string_view text) {
    const std::uint64_t lineNumber = newlines + 1;
    if (text.ends_with('\r')) text.remove_suffix(1);
    LineAction action;
    if (!table.empty()) {
      bool last = false;
      decoded.clear();
      if (!decodeStringLine(text, decoded, last)) throw broken(lineNumber, false);
      if (last) {
        ended = std::move(table);
        table.clear();
        afterEnd = 0;
      }
      action.table = true;
      return action;
    }
    if (text.empty() || !mayBeLayout(text.front())) {
      prologue = 0;
      headNext = false;
      declared.clear();
      ended.clear();
      return action;
    }
    if (text.starts_with(kIncbinStart) && text.ends_with(kIncbinEnd)) {
      const std::string_view path =
          text.substr(kIncbinStart.size(), text.size() - kIncbinStart.size() - kIncbinEnd.size());
      throw FileError::readFailed(name_, Messages::tableInAsset("incbin", incbinPath(path)));
    }
    if (text.starts_with(kEmbedStart) && text.ends_with(kEmbedEnd)) {
      const std::string_view path =
          text.substr(kEmbedStart.size(), text.size() - kEmbedStart.size() - kEmbedEnd.size());
      throw FileError::readFailed(name_, Messages::tableInAsset("embed", path));
    }
    // The MSVC stop after a long table names it once more, which the list form does not.
    if (!ended.empty()) {
      if (afterEnd < kStringEpilogue.size()
              ? text == kStringEpilogue[afterEnd]
              : afterEnd == kStringEpilogue.size() && text == kMsvcGuard) {
        ++afterEnd;
      } else {
        if (afterEnd > kStringEpilogue.size() && text.starts_with(kErrorStart) &&
            text.substr(kErrorStart.size()) == joinText({ended, kMsvcStringError}))
          action.skip = kErrorStart.size() + ended.size();
        ended.clear();
      }
    }
    if (headNext) {
      table = tableOfHead(text, kStringHeadEnd);
      headLine = lineNumber;
      // Without a header the string form alone declares its table before the prologue: that
      // name counts once, in the head's place, so that the bytes equal the list form's.
      if (!table.empty() && table == declaredFirst) action.skip = tableHead(table).size();
    }
    headNext = false;
    if (prologue < kStringPrologue.size() && text == kStringPrologue[prologue]) {
      if (prologue == 0) declaredFirst = declared;
      headNext = ++prologue == kStringPrologue.size();
      if (headNext) prologue = 0;
    } else if (text == kStringPrologue[0]) {
      prologue = 1;
      declaredFirst = declared;
    } else {
      prologue = 0;
    }
    declared = tableOfDeclaration(text);
    return action;
  };

  for (auto chunk = context.source.next(); !chunk.empty(); chunk = context.source.next()) {
    if (first) {
      utf16_ = chunk.size() >= 2 &&
               ((chunk[0] == 0xFF && chunk[1] == 0xFE) || (chunk[0] == 0xFE && chunk[1] == 0xFF));
      first = false;
    }
    const std::string_view text(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    std::size_t at = 0;    // where the current line starts in this chunk
    std::size_t from = 0;  // the first byte of this chunk not yet fed to the machine
    while (at < text.size()) {
      // Nothing begun: lines that cannot be ours, such as byte rows, are passed over whole.
      if (line.empty() && !overlong && table.empty() && prologue == 0 && !headNext &&
          declared.empty() && ended.empty()) {
        while (at < text.size() && !mayBeLayout(text[at])) {
          // Whole rows, the bulk of a list text, are taken at once where nothing is begun.
          if (text[at] == '0') {
            feed(text.substr(from, at - from));
            from = at;
            if (machine.idle()) {
              std::size_t consumed = 0;
              newlines += machine.takeRowLines(
                  {reinterpret_cast<const std::uint8_t*>(text.data()) + at, text.size() - at},
                  consumed);
              at += consumed;
              from = at;
              if (consumed > 0) continue;
            }
          }
          const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
          if (found == nullptr) break;
          at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1;
          ++newlines;
        }
        if (at >= text.size()) break;
      }
      // Within a string table, its full lines at once.
      if (!table.empty() && line.empty() && !overlong) {
        decoded.clear();
        std::uint64_t lines = 0;
        const std::size_t taken = takeFullStringLines(text.substr(at), decoded, lines);
        if (taken > 0) {
          feed(text.substr(from, at - from));
          emitDecoded();
          newlines += lines;
          at += taken;
          from = at;
          continue;
        }
      }
      const std::size_t newline = text.find('\n', at);
      const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
      if (overlong) {
        if (newline != std::string_view::npos) {
          overlong = false;
          ++newlines;
        }
      } else if (newline == std::string_view::npos) {
        // The line goes on in the next chunk: held, unless it is longer than any of ours.
        feed(text.substr(from, at - from));
        if (line.size() + (end - at) > kMaxLine) {
          if (!table.empty()) throw broken(newlines + 1, false);
          feed(line);
          line.clear();
          from = at;
          overlong = true;
          prologue = 0;
          headNext = false;
          declared.clear();
        } else {
          line.append(text.substr(at, end - at));
          from = text.size();
        }
      } else {
        std::string_view whole = text.substr(at, end - at);
        const std::size_t held = line.size();  // the part from earlier chunks
        if (held > 0) {
          line.append(whole);
          whole = line;
        }
        const LineAction action = takeLine(whole);
        ++newlines;
        if (action.table) {
          feed(text.substr(from, at - from));
          emitDecoded();
          from = newline + 1;
        } else if (action.skip > 0 || held > 0) {
          feed(text.substr(from, at - from));
          const std::size_t skip = std::min(action.skip, held);
          feed(std::string_view(line).substr(skip, held - skip));
          from = at + (action.skip - skip);
        }
        line.clear();
      }
      at = newline == std::string_view::npos ? text.size() : newline + 1;
    }
    feed(text.substr(from));
  }
  if (!line.empty()) {
    const LineAction action = takeLine(line);
    if (action.table) {
      emitDecoded();
    } else {
      feed(std::string_view(line).substr(action.skip));
    }
  }
  if (!table.empty()) throw broken(newlines + (line.empty() ? 0 : 1), true);
  rows.finish();
}

}  // namespace brontel
