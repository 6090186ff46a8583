#pragma once

#include <cstddef>
#include <string_view>

namespace brontel {

// An ordered list of 8-bit text lines that the engine clears and appends to.
class LineSink {
 public:
  virtual ~LineSink() = default;

  virtual void clear() = 0;
  // Appends one line; the text holds no line end and may be empty.
  virtual void append(std::string_view line) = 0;
  virtual void hide() {}
  virtual void show() {}
  // A hint that about this many lines and characters are about to be appended.
  virtual void reserve(std::size_t /*lines*/, std::size_t /*chars*/) {}
};

}  // namespace brontel
