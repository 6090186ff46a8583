#pragma once

#include <cstddef>

namespace brontel {

// A destination for bytes; writes all of them or throws FileError.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(const char* data, std::size_t size) = 0;
};

}  // namespace brontel
