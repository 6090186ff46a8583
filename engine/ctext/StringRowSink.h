#pragma once

#include <cstdint>
#include <span>

namespace brontel {

// A listing that takes the string form's bytes and writes its lines itself: '"', the escapes of
// up to 64 bytes and '"', the last line ending in '";'. The lines appended before the first
// bytes come before them, those appended after endStrings() after them.
class StringRowSink {
 public:
  virtual ~StringRowSink() = default;
  virtual void addStringBytes(std::span<const std::uint8_t> bytes) = 0;
  // No bytes follow: the held line goes out as the last one.
  virtual void endStrings() = 0;
};

}  // namespace brontel
