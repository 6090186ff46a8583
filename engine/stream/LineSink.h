#pragma once

#include <cstddef>
#include <string_view>

namespace brontel {

class ByteRowSink;
class StringRowSink;

// An ordered list of 8-bit text lines that the engine clears and appends to.
class LineSink {
 public:
  virtual ~LineSink() = default;

  // Removes every line; a sink that only streams lines out has none to remove.
  virtual void clear() {}
  // Appends one line; the text holds no line end and may be empty.
  virtual void append(std::string_view line) = 0;
  // A pass hides the listing while it fills it and shows it again at its end.
  virtual void hide() {}
  virtual void show() {}
  // The same listing as a taker of byte rows, where it makes the rows itself; else none.
  virtual ByteRowSink* rows() { return nullptr; }
  // The same listing as a writer of the string form's lines; else none.
  virtual StringRowSink* stringRows() { return nullptr; }
};

}  // namespace brontel
