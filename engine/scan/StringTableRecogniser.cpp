#include "scan/StringTableRecogniser.h"

#include <array>

#include "FileError.h"
#include "Messages.h"
#include "ctext/CTextLayout.h"
#include "ctext/HexText.h"
#include "text/HexDigits.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

using namespace CTextLayout;

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// `line` without the spaces and tabs around it; `lead` tells how many stood before it.
std::string_view trimmed(std::string_view line, std::size_t& lead) {
  lead = 0;
  while (lead < line.size() && isBlank(line[lead])) ++lead;
  std::size_t end = line.size();
  while (end > lead && isBlank(line[end - 1])) --end;
  return line.substr(lead, end - lead);
}

// The incbin line as it stands once trimmed: its leading spaces are indentation.
constexpr std::string_view kIncbinTrimmed = kIncbinStart.substr(kIncbinStart.find(kQuote));

// One literal of escapes "\xAB" at `at`, which is past its opening '"'; its bytes appended, and
// `at` past its closing '"'. False for anything else in it.
bool decodeLiteral(std::string_view text, std::size_t& at, std::string& bytes) {
  constexpr std::size_t kStep = HexText::kRowBytes * kEscapeChars;
  std::uint8_t sixteen[HexText::kRowBytes];
  while (text.size() - at > kStep && HexText::takeEscapes(text.data() + at, sixteen)) {
    bytes.append(reinterpret_cast<const char*>(sixteen), sizeof sixteen);
    at += kStep;
  }
  while (at < text.size() && text[at] != kQuote) {
    if (text.size() - at < kEscapeChars || text.substr(at, kEscape.size()) != kEscape) return false;
    const std::uint8_t high = HexDigits::valueOf(text[at + kDigitsAt]);
    const std::uint8_t low = HexDigits::valueOf(text[at + kDigitsAt + 1]);
    if ((high | low) > 15) return false;
    bytes += static_cast<char>(high << 4 | low);
    at += kEscapeChars;
  }
  if (at == text.size()) return false;
  ++at;
  return true;
}

// A run of string literals of escapes, with spaces and tabs between them, and after the last one
// perhaps the ';' that ends a table (`last`). Their bytes are appended; false, with `bytes` as it
// was, for anything else.
bool decodeStrings(std::string_view text, std::string& bytes, bool& last) {
  const std::size_t before = bytes.size();
  last = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at++];
    if (isBlank(c)) continue;
    const bool fits = c == kQuote ? decodeLiteral(text, at, bytes)
                                  : c == kStringTableEnd.back() && at == text.size();
    if (!fits) {
      bytes.resize(before);
      return false;
    }
    last = c != kQuote;
  }
  return true;
}

// The first characters, after any indentation, of the lines that may matter: the template's own
// lines and a string literal's quote.
constexpr auto kMayMatter = [] {
  std::array<bool, 256> table{};
  for (const std::string_view start : {kStringPrologue[0], kStringEpilogue[0], kMsvcGuard,
                                       kErrorStart, kTableType, kExtern, kEmbedStart})
    table[static_cast<unsigned char>(start.front())] = true;
  table[static_cast<unsigned char>(kQuote)] = true;
  return table;
}();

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

// The text between `start` and `end` when `line` is exactly that, else nothing.
bool between(std::string_view line, std::string_view start, std::string_view end,
             std::string_view& inner) {
  if (line.size() < start.size() + end.size() || !line.starts_with(start) || !line.ends_with(end))
    return false;
  inner = line.substr(start.size(), line.size() - start.size() - end.size());
  return true;
}

}  // namespace

bool StringTableRecogniser::mayMatter(char first) noexcept {
  return kMayMatter[static_cast<unsigned char>(first)];
}

StringTableRecogniser::Action StringTableRecogniser::take(std::string_view line,
                                                          std::uint64_t lineNumber) {
  if (line.ends_with(kLineEnd.front())) line.remove_suffix(1);  // CR LF, or LF alone
  std::size_t lead = 0;
  const std::string_view text = trimmed(line, lead);
  return state_ == State::Table ? takeInTable(text, lineNumber)
                                : takeOutside(text, lead, lineNumber);
}

StringTableRecogniser::Action StringTableRecogniser::takeInTable(std::string_view line,
                                                                 std::uint64_t lineNumber) {
  bool last = false;
  bytes_.clear();
  if (!decodeStrings(line, bytes_, last)) broken(lineNumber, false);
  if (last) endTable();
  return {.skip = 0, .scanEnd = 0, .tableBytes = true};
}

StringTableRecogniser::Action StringTableRecogniser::takeOutside(std::string_view line,
                                                                 std::size_t lead,
                                                                 std::uint64_t lineNumber) {
  if (line.empty() || !mayMatter(line.front())) {
    reset();
    return {};
  }
  refuseAssetForms(line);
  Action action;
  if (!ended_.empty()) {
    const std::size_t skip = followEpilogue(line);
    if (skip > 0) action.skip = lead + skip;
  }
  if (state_ == State::Head) {
    state_ = State::Outside;
    if (beginTable(line, lead, lineNumber, action)) return action;
  }
  bool last = false;
  std::string stray;
  if (decodeStrings(line, stray, last) && !stray.empty())
    throw FileError::readFailed(name_, Messages::strayStringLine(lineNumber));
  followPrologue(line);
  declared_ = tableOfDeclaration(line);
  return action;
}

void StringTableRecogniser::refuseAssetForms(std::string_view line) const {
  std::string_view path;
  if (between(line, kIncbinTrimmed, kIncbinEnd, path))
    throw FileError::readFailed(name_, Messages::tableInAsset("incbin", incbinPath(path)));
  if (between(line, kEmbedStart, kEmbedEnd, path))
    throw FileError::readFailed(name_, Messages::tableInAsset("embed", path));
}

// The MSVC stop after a long table names it once more, which the list form does not: returns
// how many characters of `line` the scanner skips for that.
std::size_t StringTableRecogniser::followEpilogue(std::string_view line) {
  const bool next = afterEnd_ < kStringEpilogue.size()
                        ? line == kStringEpilogue[afterEnd_]
                        : afterEnd_ == kStringEpilogue.size() && line == kMsvcGuard;
  if (next) {
    ++afterEnd_;
    return 0;
  }
  std::size_t skip = 0;
  if (afterEnd_ > kStringEpilogue.size() && line.starts_with(kErrorStart) &&
      line.substr(kErrorStart.size()) == joinText({ended_, kMsvcStringError}))
    skip = kErrorStart.size() + ended_.size();
  ended_.clear();
  return skip;
}

// A head, alone or with the table's first literals after it, begins the table; false, with
// `action` as it was, for any other line.
bool StringTableRecogniser::beginTable(std::string_view line, std::size_t lead,
                                       std::uint64_t lineNumber, Action& action) {
  const std::size_t end = line.rfind(kStringHeadEnd);
  if (end == std::string_view::npos) return false;
  const std::size_t headSize = end + kStringHeadEnd.size();
  const std::string_view table = tableOfHead(line.substr(0, headSize), kStringHeadEnd);
  bool last = false;
  bytes_.clear();
  if (table.empty() || !decodeStrings(line.substr(headSize), bytes_, last)) return false;
  // Without a header the string form alone declares its table before the prologue: that name
  // counts once, in the head's place, so that the bytes equal the list form's.
  if (table == declaredFirst_) action.skip = lead + tableHead(table).size();
  action.scanEnd = lead + headSize;
  action.tableBytes = !bytes_.empty();
  table_ = table;
  headLine_ = lineNumber;
  prologue_ = 0;
  declared_.clear();
  state_ = State::Table;
  if (last) endTable();
  return true;
}

void StringTableRecogniser::followPrologue(std::string_view line) {
  const std::size_t seen = state_ == State::Prologue ? prologue_ : 0;
  if (line == kStringPrologue[seen] || line == kStringPrologue[0]) {
    const std::size_t now = line == kStringPrologue[seen] ? seen + 1 : 1;
    if (now == 1) declaredFirst_ = declared_;
    prologue_ = now == kStringPrologue.size() ? 0 : now;
    state_ = now == kStringPrologue.size() ? State::Head : State::Prologue;
  } else {
    prologue_ = 0;
    state_ = State::Outside;
  }
}

void StringTableRecogniser::endTable() {
  ended_ = std::move(table_);
  table_.clear();
  afterEnd_ = 0;
  state_ = State::Outside;
  ++tablesEnded_;
}

void StringTableRecogniser::takeOverlong(std::string_view start, std::uint64_t lineNumber,
                                         std::size_t limit) {
  if (state_ == State::Table) broken(lineNumber, false);
  if (start.find(joinText({std::string_view(&kQuote, 1), kEscape})) != std::string_view::npos)
    throw FileError::readFailed(name_, Messages::overlongStringLine(lineNumber, limit));
  reset();
}

void StringTableRecogniser::finish(std::uint64_t lastLine) const {
  if (state_ == State::Table) broken(lastLine, true);
}

void StringTableRecogniser::reset() noexcept {
  state_ = State::Outside;
  prologue_ = 0;
  declared_.clear();
  ended_.clear();
}

void StringTableRecogniser::broken(std::uint64_t lineNumber, bool textEnded) const {
  throw FileError::readFailed(
      name_, Messages::brokenStringTable(table_, headLine_, lineNumber, textEnded));
}

}  // namespace brontel
