#include "os/MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include "os/posix/PosixHandle.h"

namespace brontel {

bool MappedFile::map(const InputFile& file) {
  const auto size = static_cast<std::size_t>(file.size());
  void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, os::descriptorOf(file.handle_), 0);
  if (view == MAP_FAILED) return false;
  bytes_ = {static_cast<const std::uint8_t*>(view), size};
  mapped_ = true;
  return true;
}

void MappedFile::unmap() noexcept {
  if (mapped_) ::munmap(const_cast<std::uint8_t*>(bytes_.data()), bytes_.size());
}

void MappedFile::release(std::span<const std::uint8_t> part) const noexcept {
  if (!mapsAll(part)) return;
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // Only the whole pages inside `part`: a page it shares with bytes still to be read stays.
  const auto begin = (reinterpret_cast<std::uintptr_t>(part.data()) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(part.data()) + part.size()) & ~(page - 1);
  // The pages are the file's and unchanged: dropping them reads them again from the cache.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace brontel
