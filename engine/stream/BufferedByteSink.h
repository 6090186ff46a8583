#pragma once

#include "stream/ByteBuffer.h"
#include "stream/ByteSink.h"

namespace brontel {

// Gathers small writes into large ones for the sink behind it; flush() writes out the rest.
class BufferedByteSink : public ByteSink {
 public:
  static constexpr std::size_t kBufferBytes = ByteBuffer::kBytes;

  explicit BufferedByteSink(ByteSink& sink) : buffer_(sink) {}
  void write(const char* data, std::size_t size) override { buffer_.put(data, size); }
  void flush() { buffer_.flush(); }

 private:
  ByteBuffer buffer_;
};

}  // namespace brontel
