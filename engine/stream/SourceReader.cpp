/*
 * Hands out a source chunk by chunk through one reused buffer, so a span from next() holds only
 * until the following call. A read may bring less than was asked for; preview, pacer and position
 * follow what came.
 */
#include "stream/SourceReader.h"

#include <algorithm>

#include "stream/FileFailure.h"
#include "stream/PreviewLine.h"

namespace brontel {

// The buffer is never larger than the source, yet a size of 0 still gets one byte.
SourceReader::SourceReader(ByteSource& source, std::uint64_t size, LineSink& preview,
                           ProgressPacer& pacer, std::string_view name, std::size_t chunk)
    : source_(source),
      size_(size),
      preview_(preview),
      pacer_(pacer),
      name_(name),
      chunk_(static_cast<std::size_t>(
          std::min<std::uint64_t>(chunk, std::max<std::uint64_t>(size, 1)))),
      buffer_(new std::uint8_t[chunk_]) {}

std::span<const std::uint8_t> SourceReader::next() {
  const std::uint64_t left = size_ - position_;
  if (left == 0) return {};
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk_));
  const std::size_t got = source_.read(buffer_.get(), wanted);
  if (got == 0) {
    // The unknown size becomes the real one here, so later calls return empty without reading
    // again.
    if (size_ == kUntilEnd) {
      size_ = position_;
      return {};
    }
    throw FileFailure(FileOperation::Read, name_, FileRefusal::EndedEarly);
  }
  for (std::uint64_t at = position_; at < kPreviewBytes && at < position_ + got; ++at) {
    PreviewLine(preview_, at, buffer_[at - position_]);
  }
  pacer_.tick(got);
  position_ += got;
  return {buffer_.get(), got};
}

}  // namespace brontel
