/*
 * Maps a whole input file read-only into memory and lets parts of it leave the working set early.
 * map() leaves the object unchanged when it returns false; on success it keeps both the view and
 * the mapping handle, which unmap() gives back.
 */
#include "os/MappedFile.h"

#include "os/windows/WindowsHandle.h"

namespace brontel {

bool MappedFile::map(const InputFile& file) {
  HANDLE mapping =
      ::CreateFileMappingW(os::handleOf(file.handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  // An empty file ends here too: Windows cannot map a file of length 0.
  if (mapping == nullptr) return false;
  const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (view == nullptr) {
    ::CloseHandle(mapping);
    return false;
  }
  mapping_ = mapping;
  bytes_ = {static_cast<const std::uint8_t*>(view), static_cast<std::size_t>(file.size())};
  mapped_ = true;
  return true;
}

void MappedFile::unmap() noexcept {
  if (!mapped_) return;
  ::UnmapViewOfFile(bytes_.data());
  ::CloseHandle(static_cast<HANDLE>(mapping_));
}

void MappedFile::release(std::span<const std::uint8_t> part) const noexcept {
  // Unlocking pages that were never locked takes them out of the working set.
  if (!mapsAll(part)) return;
  ::VirtualUnlock(const_cast<std::uint8_t*>(part.data()), part.size());
}

}  // namespace brontel
