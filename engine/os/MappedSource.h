#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <thread>

#include "os/MappedFile.h"
#include "stream/ByteSource.h"

namespace brontel {

// A regular file's bytes handed out in place from a read-only mapping, for a reader that goes
// through a large text once: nothing is copied. A helper thread touches the pages ahead of the
// reader, at most kAhead bytes ahead, so that the system maps them while the reader works on
// the ones before, and gives back the pages behind the reader, so that memory stays the same
// for any size. As with MappedFile, the file must not shrink while it is read.
class MappedSource : public ByteSource {
 public:
  static constexpr std::size_t kAhead = 8 * 1024 * 1024;

  // `file`, open and regular, which may be closed once this is made.
  explicit MappedSource(InputFile& file);
  ~MappedSource() override;
  MappedSource(const MappedSource&) = delete;
  MappedSource& operator=(const MappedSource&) = delete;

  std::uint64_t size() const noexcept { return file_.bytes().size(); }
  std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
  bool hasViews() const noexcept override { return true; }
  std::span<const std::uint8_t> view(std::size_t most) override;

 private:
  void helpReader();

  MappedFile file_;
  std::size_t position_ = 0;
  std::atomic<std::size_t> done_{0};  // the bytes before the piece handed out last
  std::atomic<bool> stop_{false};
  std::thread helper_;
};

}  // namespace brontel
