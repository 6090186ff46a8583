#pragma once

#include <cstring>
#include <memory>

#include "ByteSink.h"

namespace brontel {

// Gathers small writes into large ones for the sink behind it; flush() writes out the rest.
class BufferedByteSink : public ByteSink {
 public:
  static constexpr std::size_t kBufferBytes = 1 << 20;

  explicit BufferedByteSink(ByteSink& sink) : sink_(sink), buffer_(new char[kBufferBytes]) {}

  void write(const char* data, std::size_t size) override {
    if (used_ + size > kBufferBytes) flush();
    if (size >= kBufferBytes) {
      sink_.write(data, size);
      return;
    }
    std::memcpy(buffer_.get() + used_, data, size);
    used_ += size;
  }
  void flush() {
    if (used_ == 0) return;
    sink_.write(buffer_.get(), used_);
    used_ = 0;
  }

 private:
  ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace brontel
