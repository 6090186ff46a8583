#pragma once

#include <span>

#include "ctext/Crc32.h"
#include "stream/ByteSource.h"

namespace brontel {

// Reads another source and takes the CRC-32 of every byte that passes, so that a header's check
// value comes from the same single read as the table.
class Crc32Source : public ByteSource {
 public:
  // An inactive one only passes the bytes on, for the outputs that carry no check value.
  explicit Crc32Source(ByteSource& source, bool active = true) : source_(source), active_(active) {}
  std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
    const std::size_t got = source_.read(buffer, capacity);
    if (active_) crc_.add(std::span<const std::uint8_t>(buffer, got));
    return got;
  }
  std::uint32_t crc32() const noexcept { return crc_.value(); }

 private:
  ByteSource& source_;
  bool active_;
  Crc32 crc_;
};

}  // namespace brontel
