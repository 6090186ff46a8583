#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

#include "stream/ByteSink.h"

namespace brontel {

// Gathers bytes into large blocks for the sink behind it: written to, or filled in place by a
// writer that formats straight into it. flush() writes out the rest.
class ByteBuffer {
 public:
  static constexpr std::size_t kBytes = 1 << 20;
  static constexpr std::size_t kStraightThrough = 32 << 10;

  explicit ByteBuffer(ByteSink& sink) : sink_(sink), bytes_(new char[kBytes]) {}

  // Copies, or writes a large block straight through: copying it would cost more than the
  // write it saves.
  void put(const char* data, std::size_t size) {
    if (size >= kStraightThrough) {
      flush();
      sink_.write(data, size);
      return;
    }
    if (size > kBytes - used_) flush();
    std::memcpy(bytes_.get() + used_, data, size);
    used_ += size;
  }
  // Where `size` bytes (at most kBytes) can be filled in, writing out first where they would
  // not fit; advance() then counts what was filled.
  char* room(std::size_t size) {
    if (size > kBytes - used_) flush();
    return bytes_.get() + used_;
  }
  std::size_t free() const noexcept { return kBytes - used_; }
  void advance(std::size_t size) noexcept { used_ += size; }
  void flush() {
    if (used_ == 0) return;
    sink_.write(bytes_.get(), used_);
    used_ = 0;
  }

 private:
  ByteSink& sink_;
  std::unique_ptr<char[]> bytes_;
  std::size_t used_ = 0;
};

}  // namespace brontel
