#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "os/InputFile.h"

namespace brontel {

// A whole file's bytes to read in place: a regular file is mapped read-only, so that only the
// pages read take memory, and those only until release(); anything else (a pipe, a device, a
// system that refuses the mapping) is read whole into memory, to its end. The file must not
// shrink while it is mapped, as a linker rewriting it in place would do.
class MappedFile {
 public:
  // Throws FileFailure as InputFile does (Accept::Anything).
  explicit MappedFile(const std::string& path);
  // The file already open as `file`, kept open for copy() where it is mapped.
  explicit MappedFile(InputFile&& file);
  // The file already open as `file`, which copy() reads from: it must stay open as long as
  // copies are made.
  explicit MappedFile(InputFile& file);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const std::uint8_t> bytes() const noexcept { return bytes_; }
  // Says that `part` of bytes() has been read and is not read again soon: the memory of its
  // whole pages goes back to the system, while the file's own pages stay in the system's cache
  // for the next read. Nothing happens to a copy in memory, nor to bytes outside bytes().
  void release(std::span<const std::uint8_t> part) const noexcept;
  // The bytes of `part` of bytes(), from any thread: of a mapped file, read from the file into
  // `buffer`, so that no page of the mapping is touched. What a read of the mapping touches stays
  // in memory until released, and more than was read where the system's cache holds the file in
  // large blocks; unmapping what threads on other processors touched stops each of them. Of bytes
  // read whole into memory, `part` itself. Throws FileFailure (Read) as InputFile::readAt does.
  std::span<const std::uint8_t> copy(std::span<const std::uint8_t> part,
                                     std::vector<std::uint8_t>& buffer) const;

 private:
  // Whether `part` lies within the mapping: addresses compared as numbers, as memory elsewhere,
  // above the mapping too, must never be let go.
  bool mapsAll(std::span<const std::uint8_t> part) const noexcept {
    const auto first = reinterpret_cast<std::uintptr_t>(bytes_.data());
    const auto at = reinterpret_cast<std::uintptr_t>(part.data());
    return mapped_ && !part.empty() && at >= first && at - first <= bytes_.size() &&
           part.size() <= bytes_.size() - (at - first);
  }
  // Maps the open file; false, with nothing mapped, where the system refuses.
  bool map(const InputFile& file);
  void unmap() noexcept;
  void readWhole(InputFile& file);

  std::span<const std::uint8_t> bytes_;
  void* mapping_ = nullptr;  // the system's mapping object, where it has one besides the view
  bool mapped_ = false;
  std::vector<std::uint8_t> copy_;
  std::optional<InputFile> file_;      // the file mapped, where this keeps it
  const InputFile* source_ = nullptr;  // the file mapped, which copy() reads
};

}  // namespace brontel
