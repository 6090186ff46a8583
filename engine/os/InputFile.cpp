#include "os/InputFile.h"

#include "FileError.h"
#include "os/SystemReason.h"

#ifndef _WIN32
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace brontel {

#ifdef _WIN32

InputFile::InputFile(const std::string& path) {
  handle_ = ::CreateFileW(os::widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) throw FileError::cannotOpen(path, os::lastErrorReason());
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(handle_, &size)) {
    const std::string reason = os::lastErrorReason();
    ::CloseHandle(handle_);
    throw FileError::cannotOpen(path, reason);
  }
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  regular_ = ::GetFileType(handle_) == FILE_TYPE_DISK;
}

InputFile::~InputFile() {
  if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
}

InputFile::InputFile(InputFile&& other) noexcept
    : handle_(other.handle_), size_(other.size_), regular_(other.regular_) {
  other.handle_ = INVALID_HANDLE_VALUE;
}

std::size_t InputFile::read(std::uint8_t* buffer, std::size_t capacity) {
  const DWORD wanted = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
  DWORD got = 0;
  if (!::ReadFile(handle_, buffer, wanted, &got, nullptr))
    throw FileError::readFailed(os::lastErrorReason());
  return got;
}

#else

InputFile::InputFile(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw FileError::cannotOpen(path, os::lastErrorReason());
  struct stat info {};
  std::string reason;
  if (::fstat(fd_, &info) != 0) {
    reason = os::lastErrorReason();
  } else if (S_ISDIR(info.st_mode)) {
    // Windows refuses to open a folder as a file; report it the same way here.
    reason = os::reasonFor(EISDIR);
  }
  if (!reason.empty()) {
    ::close(fd_);
    throw FileError::cannotOpen(path, reason);
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
  regular_ = S_ISREG(info.st_mode);
#  ifdef POSIX_FADV_SEQUENTIAL
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#  endif
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_), size_(other.size_), regular_(other.regular_) {
  other.fd_ = -1;
}

std::size_t InputFile::read(std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError::readFailed(os::lastErrorReason());
  }
}

#endif

}  // namespace brontel
