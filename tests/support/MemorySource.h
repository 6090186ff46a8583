#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "FileError.h"
#include "stream/ByteSource.h"

namespace brontel::testing {

// Serves bytes from memory, at most `perRead` a call, and can fail once `failAt` bytes are out.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes, std::size_t perRead = SIZE_MAX,
                        std::size_t failAt = SIZE_MAX)
      : bytes_(std::move(bytes)), perRead_(perRead), failAt_(failAt) {}

  std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
    if (offset_ >= failAt_) throw FileError::readFailed("memory", "Input/output error");
    const std::size_t n =
        std::min({capacity, perRead_, bytes_.size() - offset_, failAt_ - offset_});
    std::memcpy(buffer, bytes_.data() + offset_, n);
    offset_ += n;
    return n;
  }
  std::size_t offset() const { return offset_; }

 private:
  std::string bytes_;
  std::size_t perRead_;
  std::size_t failAt_;
  std::size_t offset_ = 0;
};

}  // namespace brontel::testing
