/*
 * Gathers lines, each ended with CR LF, in one buffer and passes them to the sink in large blocks.
 */
#include "LineFileWriter.h"

#include <cstring>

namespace brontel {

LineFileWriter::LineFileWriter(ByteSink& sink) : sink_(sink), buffer_(new char[kBufferBytes]) {}

void LineFileWriter::append(std::string_view line) {
  // used_ never exceeds kBufferBytes, so the subtraction cannot wrap.
  if (line.size() + 2 <= kBufferBytes - used_) {
    std::memcpy(buffer_.get() + used_, line.data(), line.size());
    used_ += line.size();
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
    return;
  }
  put(line.data(), line.size());
  put("\r\n", 2);
}

void LineFileWriter::put(const char* data, std::size_t size) {
  if (size > kBufferBytes - used_) {
    // What is buffered goes out first, which keeps the order when a large piece bypasses the
    // buffer.
    flush();
    if (size >= kBufferBytes) {
      sink_.write(data, size);
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, data, size);
  used_ += size;
}

void LineFileWriter::flush() {
  if (used_ == 0) return;
  sink_.write(buffer_.get(), used_);
  used_ = 0;
}

}  // namespace brontel
