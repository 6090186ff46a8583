#include "os/MappedSource.h"

#include <algorithm>
#include <cstring>

namespace brontel {

MappedSource::MappedSource(InputFile& file) : file_(file) {
  if (file_.bytes().size() > kAhead) helper_ = std::thread([this] { helpReader(); });
}

MappedSource::~MappedSource() {
  stop_ = true;
  done_.store(SIZE_MAX / 2);
  done_.notify_one();
  if (helper_.joinable()) helper_.join();
}

// Off the reader's way: one byte of each page up to kAhead beyond the reader, which is enough
// for the system to map it, and the pages the reader is done with given back, a block at a time.
// Far enough ahead, it waits for the reader's next piece without spinning.
void MappedSource::helpReader() {
  const std::span<const std::uint8_t> bytes = file_.bytes();
  constexpr std::size_t kPage = 4096, kBlock = 1 << 20;
  std::size_t released = 0;
  auto releaseBehind = [&](std::size_t done) {
    if (done < released + kBlock || done > bytes.size()) return;
    file_.release(bytes.subspan(released, done - released));
    released = done;
  };
  volatile std::uint8_t sink = 0;
  for (std::size_t at = 0; at < bytes.size() && !stop_; at += kPage) {
    for (std::size_t done = done_.load(); !stop_; done = done_.load()) {
      releaseBehind(done);
      // Behind the reader, it goes on from the reader's place: those pages are mapped.
      at = std::max(at, done / kPage * kPage);
      if (at <= done + kAhead) break;
      done_.wait(done);
    }
    if (at < bytes.size()) sink = sink + bytes[at];
  }
  for (std::size_t done = done_.load(); !stop_; done = done_.load()) {
    releaseBehind(done);
    done_.wait(done);
  }
}

std::span<const std::uint8_t> MappedSource::view(std::size_t most) {
  const std::span<const std::uint8_t> bytes = file_.bytes();
  // What is before this piece is done with.
  done_.store(position_);
  done_.notify_one();
  const std::span<const std::uint8_t> piece =
      bytes.subspan(position_, std::min(most, bytes.size() - position_));
  position_ += piece.size();
  return piece;
}

std::size_t MappedSource::read(std::uint8_t* buffer, std::size_t capacity) {
  const std::span<const std::uint8_t> piece = view(capacity);
  std::memcpy(buffer, piece.data(), piece.size());
  return piece.size();
}

}  // namespace brontel
