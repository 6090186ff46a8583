#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace brontel {

// A forward-only source of bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes; returns 0 only at the end. Throws FileError on failure.
  virtual std::size_t read(std::uint8_t* buffer, std::size_t capacity) = 0;
  // Whether the source hands out its bytes where they lie, through view(), instead of read().
  virtual bool hasViews() const noexcept { return false; }
  // The next bytes in place, at most `most`, valid until the next call; empty only at the end.
  virtual std::span<const std::uint8_t> view(std::size_t /*most*/) { return {}; }
};

}  // namespace brontel
