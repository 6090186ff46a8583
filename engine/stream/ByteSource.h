#pragma once

#include <cstddef>
#include <cstdint>

namespace brontel {

// A forward-only source of bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes; returns 0 only at the end. Throws FileError on failure.
  virtual std::size_t read(std::uint8_t* buffer, std::size_t capacity) = 0;
};

}  // namespace brontel
