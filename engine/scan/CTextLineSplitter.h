#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ctext/ByteRowWriter.h"
#include "scan/ByteLiteralScanner.h"
#include "scan/StringTableRecogniser.h"
#include "stream/ByteSink.h"

namespace brontel {

// Cuts the chunks of a C text into lines for the string-table recogniser, and gives the literal
// scanner what the recogniser leaves to it, in the text's order, with the table bytes in their
// places. Where nothing is begun, lines that cannot matter to the recogniser are passed over
// whole, and full rows of "0xAB," entries are taken at once; within a table, its full lines of
// 64 escapes are. A line longer than kMaxLine goes to the scanner unheld; the recogniser sees its
// start, to refuse it within a table or where it holds escape strings.
class CTextLineSplitter {
 public:
  static constexpr std::size_t kMaxLine = 64 * 1024;

  CTextLineSplitter(StringTableRecogniser& tables, ByteLiteralScanner::Machine& machine,
                    ByteSink& out, ByteRowWriter& rows)
      : tables_(tables), machine_(machine), out_(out), rows_(rows) {}

  void take(std::string_view chunk);
  // The text has ended: its last line, if it has no '\n', and the recogniser's last word.
  void finish();

  // Whether nothing is begun between the lines taken and the next: no line held, no literal
  // and no part of a table's template. A fresh splitter would take the rest of the text alike.
  bool idle() const noexcept {
    return line_.empty() && !overlong_ && tables_.idle() && machine_.idle();
  }
  // Whether it stands between two lines of a string table, no line held and no literal begun:
  // a splitter whose recogniser assumes a table would take the table's next lines alike.
  bool betweenTableLines() const noexcept {
    return line_.empty() && !overlong_ && machine_.idle() &&
           tables_.state() == StringTableRecogniser::State::Table;
  }
  // The lines taken so far, and a count of lines that another splitter took in its place.
  std::uint64_t lines() const noexcept { return newlines_; }
  void skipLines(std::uint64_t count) noexcept { newlines_ += count; }

  // For a scan whose recogniser assumes a table: it stops at the line that ends a table, before
  // that line gives anything, since what follows the end depends on the table's head. From there
  // it takes nothing more, and stoppedAt() tells where that line begins in the text taken.
  void stopAtTableEnd() noexcept { stopAtTableEnd_ = true; }
  std::optional<std::uint64_t> stoppedAt() const noexcept { return stoppedAt_; }

 private:
  void passOver();
  bool takeFullTableLines();
  void holdPart();
  bool takeWhole(std::size_t newline);
  bool stopsAt(std::uint64_t ended, std::uint64_t lineStart);
  void apply(const StringTableRecogniser::Action& action, std::string_view line);
  void feed(std::string_view text);
  void feedPending();
  void emit(std::string_view bytes);

  StringTableRecogniser& tables_;
  ByteLiteralScanner::Machine& machine_;
  ByteSink& out_;
  ByteRowWriter& rows_;
  std::string line_;            // the current line's part from earlier chunks, while held
  bool overlong_ = false;       // the current line is longer than kMaxLine: passed through
  std::uint64_t newlines_ = 0;  // the lines before the current one
  std::string decoded_;
  // The chunk being taken: where the current line starts, and the first byte not yet scanned.
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t from_ = 0;
  std::uint64_t taken_ = 0;  // the bytes of the chunks before it
  bool stopAtTableEnd_ = false;
  std::optional<std::uint64_t> stoppedAt_;
};

}  // namespace brontel
