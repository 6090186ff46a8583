#include "CTextScanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "CSyntax.h"
#include "FileError.h"
#include "Messages.h"

namespace brontel {

namespace {

// The lines before a string table's head, exactly as the writer puts them.
constexpr std::array<std::string_view, 4> kStringPrologue = {
    "#if defined(__GNUC__) || defined(__clang__)",
    "#pragma GCC diagnostic push",
    "#pragma GCC diagnostic ignored \"-Woverlength-strings\"",
    "#endif",
};
constexpr std::string_view kIncbinStart = "  \"  .incbin \\\"";
constexpr std::string_view kIncbinEnd = "\\\"\\n\"";
constexpr std::string_view kEmbedStart = "#embed \"";
constexpr std::string_view kEmbedEnd = "\" if_empty(0)";

constexpr int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "const uint8_t NAME_Table[]ATTRIBUTE =", as the string form writes its head.
bool isStringHead(std::string_view line) {
  constexpr std::string_view start = "const uint8_t ";
  if (!line.starts_with(start) || !line.ends_with(" =")) return false;
  const std::size_t bracket = line.find("_Table[]", start.size());
  if (bracket == std::string_view::npos || bracket == start.size()) return false;
  for (std::size_t i = start.size(); i < bracket; ++i) {
    if (!CSyntax::isIdentifierChar(line[i])) return false;
  }
  return true;
}

// The bytes of one line of a string table: '"', up to 64 "\xAB" escapes, then '"' or '";'.
// Returns false, with `bytes` unchanged, for any other line; `last` tells the table's end.
bool decodeStringLine(std::string_view line, std::string& bytes, bool& last) {
  if (line.size() < 2 || line.front() != '"') return false;
  last = line.ends_with("\";");
  const std::size_t end = line.size() - (last ? 2 : 1);
  if (!last && line.back() != '"') return false;
  if ((end - 1) % 4 != 0 || (end - 1) / 4 > 64) return false;
  const std::size_t before = bytes.size();
  for (std::size_t at = 1; at < end; at += 4) {
    const int high = hexValue(line[at + 2]), low = hexValue(line[at + 3]);
    if (line[at] != '\\' || line[at + 1] != 'x' || high < 0 || low < 0) {
      bytes.resize(before);
      return false;
    }
    bytes += static_cast<char>(high << 4 | low);
  }
  return true;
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

  std::string line;          // the current line so far, while it may still be one of ours
  bool overlong = false;     // the current line is longer than any of ours: passed through
  std::size_t prologue = 0;  // how many lines of kStringPrologue have just been seen
  bool headNext = false;     // the prologue is complete: a head line starts a table
  bool inTable = false;
  bool first = true;

  // Takes one whole line (without its '\n'): true where it was a table line, whose bytes are then
  // in `decoded`, to go out once the text before it is scanned.
  auto takeLine = [&](std::string_view text) {
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (inTable) {
      bool last = false;
      decoded.clear();
      if (decodeStringLine(text, decoded, last)) {
        inTable = !last;
        return true;
      }
      inTable = false;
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
    if (headNext && isStringHead(text)) inTable = true;
    headNext = false;
    if (prologue < kStringPrologue.size() && text == kStringPrologue[prologue]) {
      headNext = ++prologue == kStringPrologue.size();
      if (headNext) prologue = 0;
    } else {
      prologue = text == kStringPrologue[0] ? 1 : 0;
    }
    return false;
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
      const std::size_t newline = text.find('\n', at);
      const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
      if (overlong) {
        if (newline != std::string_view::npos) overlong = false;
      } else if (newline == std::string_view::npos) {
        // The line goes on in the next chunk: held, unless it is longer than any of ours.
        if (line.size() + (end - at) > kMaxLine) {
          feed(text.substr(from, at - from));
          feed(line);
          line.clear();
          from = at;
          overlong = true;
          inTable = false;
          prologue = 0;
          headNext = false;
        } else {
          feed(text.substr(from, at - from));
          line.append(text.substr(at, end - at));
          from = text.size();
        }
      } else {
        std::string_view whole = text.substr(at, end - at);
        if (!line.empty()) {
          line.append(whole);
          whole = line;
        }
        const bool held = !line.empty();
        if (takeLine(whole)) {
          feed(text.substr(from, at - from));
          emitDecoded();
          from = newline + 1;
        } else if (held) {
          feed(text.substr(from, at - from));
          feed(line.substr(0, line.size() - (end - at)));
          from = at;
        }
        line.clear();
      }
      at = newline == std::string_view::npos ? text.size() : newline + 1;
    }
    feed(text.substr(from));
  }
  if (!line.empty()) {
    if (takeLine(line)) {
      emitDecoded();
    } else {
      feed(line);
    }
  }
  rows.finish();
}

}  // namespace brontel
