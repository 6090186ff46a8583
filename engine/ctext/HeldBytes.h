#pragma once

#include <cstdint>
#include <memory>

#include "ctext/ByteChunks.h"
#include "stream/ByteSink.h"

namespace brontel {

// The bytes a C-source pass found, kept until they are saved: the design's `HexStream` with its
// counter `HexCount`. Absent differs from present but empty. The listing of the pass shares the
// buffer, and keeps showing it after a save has released it here.
class HeldBytes : public ByteSink {
 public:
  bool present() const noexcept { return stream_ != nullptr; }
  // Releases any earlier buffer and starts a new, empty one.
  void renew() {
    stream_ = std::make_shared<ByteChunks>();
    count_ = 0;
  }
  void release() noexcept {
    stream_.reset();
    count_ = 0;
  }
  void append(std::span<const std::uint8_t> bytes) {
    stream_->append(bytes);
    count_ += bytes.size();
  }
  // Only while present().
  void write(const char* data, std::size_t size) override {
    append({reinterpret_cast<const std::uint8_t*>(data), size});
  }
  // Only while present().
  const ByteChunks& stream() const { return *stream_; }
  std::shared_ptr<const ByteChunks> shared() const { return stream_; }
  std::uint64_t count() const noexcept { return count_; }

 private:
  std::shared_ptr<ByteChunks> stream_;
  std::uint64_t count_ = 0;
};

}  // namespace brontel
