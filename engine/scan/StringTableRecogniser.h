#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brontel {

// Recognises, one whole line at a time, the string tables that Brontel writes, and says for each
// line what the byte-literal scanner sees of it. A table is known by its template: the
// prologue's lines, then its head "const uint8_t NAME_Table[]ATTRIBUTE =", then string literals
// of "\xAB" escapes up to the one that ends with '";'. Spaces and tabs around a line do not
// matter, nor how the literals are split into lines or joined to the head, since a C compiler
// reads them all the same. Once a head has begun a table, a line that is not more of it is an
// error naming the line; a line of escape strings alone outside a table is one too, since its
// bytes are in no literal and would be lost without a word. The incbin and embed forms, whose
// bytes are in another file, stop with an error naming that file.
class StringTableRecogniser {
 public:
  enum class State : std::uint8_t {
    Outside,   // no part of a table's template is under way
    Prologue,  // prologueLines() lines of the prologue have just been seen
    Head,      // the prologue is complete: a head begins a table
    Table,     // within a table's literals
  };

  // What the literal scanner sees of a line: the part [skip, scanEnd). The bytes of the
  // table's literals on it, if any, follow that part.
  struct Action {
    std::size_t skip = 0;
    std::size_t scanEnd = std::string_view::npos;
    bool tableBytes = false;
  };

  // `name` is what messages call the text.
  explicit StringTableRecogniser(std::string name) : name_(std::move(name)) {}

  // Takes line `lineNumber`, without its '\n' (a last '\r' is left out too). With
  // tableBytes, bytes() holds the bytes of its literals.
  Action take(std::string_view line, std::uint64_t lineNumber);
  // A line longer than the `limit` characters that a caller holds, whose start is `start`: an
  // error within a table, or when it holds escape strings; else a fresh start.
  void takeOverlong(std::string_view start, std::uint64_t lineNumber, std::size_t limit);
  // The text ended after line `lastLine`: an error while a table is open.
  void finish(std::uint64_t lastLine) const;

  // Whether a line whose first character after any spaces and tabs is `first` may be part of
  // the template, or a string line: any other line, such as a byte row, changes nothing but to
  // end what was begun.
  static bool mayMatter(char first) noexcept;
  // Whether nothing is begun, so that lines which cannot matter may be passed over unseen.
  bool idle() const noexcept {
    return state_ == State::Outside && declared_.empty() && ended_.empty();
  }
  State state() const noexcept { return state_; }
  // For a scan that starts in the middle of a text: as if within a table whose head it has not
  // seen. Only what it reads before that table ends can stand, which tablesEnded() tells.
  void assumeTable() noexcept {
    reset();
    state_ = State::Table;
  }
  std::uint64_t tablesEnded() const noexcept { return tablesEnded_; }
  std::size_t prologueLines() const noexcept { return prologue_; }
  const std::string& table() const noexcept { return table_; }
  const std::string& bytes() const noexcept { return bytes_; }
  std::string& bytes() noexcept { return bytes_; }

 private:
  Action takeInTable(std::string_view line, std::uint64_t lineNumber);
  Action takeOutside(std::string_view line, std::size_t lead, std::uint64_t lineNumber);
  void refuseAssetForms(std::string_view line) const;
  std::size_t followEpilogue(std::string_view line);
  bool beginTable(std::string_view line, std::size_t lead, std::uint64_t lineNumber,
                  Action& action);
  void followPrologue(std::string_view line);
  void reset() noexcept;
  void endTable();
  [[noreturn]] void broken(std::uint64_t lineNumber, bool textEnded) const;

  std::string name_;
  State state_ = State::Outside;
  std::size_t prologue_ = 0;
  std::string declared_;       // the table that the line before declared, if it is a declaration
  std::string declaredFirst_;  // the table declared just before the prologue
  std::string table_;          // the table being read
  std::uint64_t headLine_ = 0;
  std::string ended_;         // the table that ended just before
  std::size_t afterEnd_ = 0;  // how many lines of its epilogue and MSVC stop have been seen
  std::string bytes_;
  std::uint64_t tablesEnded_ = 0;
};

}  // namespace brontel
