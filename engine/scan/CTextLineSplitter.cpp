#include "scan/CTextLineSplitter.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "ctext/CTextLayout.h"
#include "ctext/HexText.h"

namespace brontel {

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void CTextLineSplitter::take(std::string_view chunk) {
  if (stoppedAt_) return;
  text_ = chunk;
  at_ = 0;
  from_ = 0;
  while (at_ < text_.size()) {
    if (line_.empty() && !overlong_ && tables_.idle()) {
      passOver();
      if (at_ >= text_.size()) break;
    }
    if (line_.empty() && !overlong_ && tables_.state() == StringTableRecogniser::State::Table &&
        takeFullTableLines())
      continue;
    const std::size_t newline = text_.find('\n', at_);
    if (overlong_) {
      if (newline != std::string_view::npos) {
        overlong_ = false;
        ++newlines_;
      }
    } else if (newline == std::string_view::npos) {
      holdPart();
    } else if (!takeWhole(newline)) {
      return;
    }
    at_ = newline == std::string_view::npos ? text_.size() : newline + 1;
  }
  feed(text_.substr(from_));
  taken_ += text_.size();
}

// Lines that cannot matter to the recogniser, the bulk of a list text, go to the scanner in
// one piece, and its full rows straight to its row reader. What matters of a line is its first
// character after any indentation.
void CTextLineSplitter::passOver() {
  while (at_ < text_.size()) {
    std::size_t first = at_;
    while (first < text_.size() && (text_[first] == ' ' || text_[first] == '\t')) ++first;
    // A chunk that ends within the indentation hides the deciding character, so take() holds the
    // line until more comes.
    if (first == text_.size() || StringTableRecogniser::mayMatter(text_[first])) return;
    if (first == at_ && text_[at_] == '0') {
      feedPending();
      if (machine_.idle()) {
        std::size_t consumed = 0;
        newlines_ += machine_.takeRowLines(bytesOf(text_.substr(at_)), consumed);
        at_ += consumed;
        from_ = at_;
        if (consumed > 0) continue;
      }
    }
    const void* found = std::memchr(text_.data() + first, '\n', text_.size() - first);
    if (found == nullptr) return;
    at_ = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) + 1;
    ++newlines_;
  }
}

bool CTextLineSplitter::takeFullTableLines() {
  using CTextLayout::kEscapeChars;
  using CTextLayout::kStringLineBytes;
  static_assert(kStringLineBytes == 64, "HexText reads lines of 64 escapes");
  const std::string_view text = text_.substr(at_);
  // A line is at least as long as its 64 escapes, so the text holds fewer lines than this.
  const std::size_t most = text.size() / (kStringLineBytes * kEscapeChars) + 1;
  decoded_.resize(most * kStringLineBytes);
  std::size_t consumed = 0;
  const std::size_t lines = HexText::takeStringLines(
      text.data(), text.size(), reinterpret_cast<std::uint8_t*>(decoded_.data()), most, consumed);
  if (consumed == 0) return false;
  feedPending();
  emit(std::string_view(decoded_).substr(0, lines * kStringLineBytes));
  newlines_ += lines;
  at_ += consumed;
  from_ = at_;
  return true;
}

// The line goes on in the next chunk: held, unless it is longer than any of the template's.
void CTextLineSplitter::holdPart() {
  feedPending();
  // With 60000 characters held and 10000 more, line_ is filled to 65536 for the recogniser. Only
  // the held 60000 are scanned from it: the 10000 still stand in text_, and some would otherwise
  // be scanned twice.
  if (line_.size() + (text_.size() - at_) > kMaxLine) {
    const std::size_t held = line_.size();
    line_.append(text_.substr(at_, kMaxLine - held));
    tables_.takeOverlong(line_, newlines_ + 1, kMaxLine);
    feed(std::string_view(line_).substr(0, held));
    line_.clear();
    from_ = at_;
    overlong_ = true;
  } else {
    line_.append(text_.substr(at_));
    from_ = text_.size();
  }
}

// False where it stops at a table's end.
bool CTextLineSplitter::takeWhole(std::size_t newline) {
  std::string_view whole = text_.substr(at_, newline - at_);
  const std::uint64_t lineStart = taken_ + at_ - line_.size();
  const bool held = !line_.empty();
  if (held) {
    line_.append(whole);
    whole = line_;
  }
  const std::uint64_t ended = tables_.tablesEnded();
  const StringTableRecogniser::Action action = tables_.take(whole, newlines_ + 1);
  if (stopsAt(ended, lineStart)) return false;
  ++newlines_;
  const bool plain = action.skip == 0 && action.scanEnd == std::string_view::npos;
  if (!plain || held) {
    // The line goes to the scanner here, in part or whole, instead of with the text around it.
    feedPending();
    apply(action, whole);
    from_ = action.tableBytes ? newline + 1 : newline;
  }
  line_.clear();
  return true;
}

// Whether the line just taken, which begins at `lineStart`, ended a table where the splitter
// stops at one: what came before it is fed, and the line is dropped.
bool CTextLineSplitter::stopsAt(std::uint64_t ended, std::uint64_t lineStart) {
  if (!stopAtTableEnd_ || tables_.tablesEnded() == ended) return false;
  feedPending();
  line_.clear();
  stoppedAt_ = lineStart;
  return true;
}

void CTextLineSplitter::apply(const StringTableRecogniser::Action& action, std::string_view line) {
  // With skip 3 and scanEnd 10, a line of 8 characters has 3 to 7 scanned; npos means up to its
  // end.
  const std::size_t end = std::min(action.scanEnd, line.size());
  if (action.skip < end) feed(line.substr(action.skip, end - action.skip));
  if (action.tableBytes) emit(tables_.bytes());
}

void CTextLineSplitter::finish() {
  if (stoppedAt_) return;
  if (!line_.empty()) {
    const std::uint64_t ended = tables_.tablesEnded();
    const StringTableRecogniser::Action action = tables_.take(line_, newlines_ + 1);
    if (stopsAt(ended, taken_ - line_.size())) return;
    apply(action, line_);
    ++newlines_;
    line_.clear();
  }
  tables_.finish(newlines_);
}

void CTextLineSplitter::feed(std::string_view text) { machine_.feed(bytesOf(text)); }

// Matters even when nothing is pending: feed() also flushes the bytes that takeRowLines() left in
// the machine, which must go out before an emit().
void CTextLineSplitter::feedPending() {
  feed(text_.substr(from_, at_ - from_));
  from_ = at_;
}

void CTextLineSplitter::emit(std::string_view bytes) {
  out_.write(bytes.data(), bytes.size());
  rows_.add(bytesOf(bytes));
}

}  // namespace brontel
