#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "stream/ByteSource.h"
#include "stream/LineSink.h"
#include "stream/ProgressPacer.h"

namespace brontel {

// Reads a source forward in large chunks. Every byte it hands out has had its preview line and
// its pacer tick, exactly as if the source were read one byte at a time.
class SourceReader {
 public:
  static constexpr std::size_t kDefaultChunk = 64 * 1024;
  // As a size: read until the source ends, however much that is.
  static constexpr std::uint64_t kUntilEnd = UINT64_MAX;

  // `name` is what a read error calls the source.
  SourceReader(ByteSource& source, std::uint64_t size, LineSink& preview, ProgressPacer& pacer,
               std::string_view name = {}, std::size_t chunk = kDefaultChunk);

  // The size known before reading; 0 when reading until the end.
  std::uint64_t expectedSize() const noexcept { return size_ == kUntilEnd ? 0 : size_; }
  // The bytes handed out so far.
  std::uint64_t position() const noexcept { return position_; }
  // The next bytes; empty once the source is read. Throws what the source throws on a failed read,
  // and FileFailure (FileRefusal::EndedEarly) when a source of known size ends early.
  std::span<const std::uint8_t> next();

 private:
  ByteSource& source_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  LineSink& preview_;
  ProgressPacer& pacer_;
  std::string name_;
  std::size_t chunk_;
  std::unique_ptr<std::uint8_t[]> buffer_;
};

}  // namespace brontel
