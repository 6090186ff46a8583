#include "os/InputFile.h"

#include "FileError.h"
#include "Messages.h"
#include "os/SystemReason.h"

#ifndef _WIN32
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace brontel {

InputFile::InputFile(InputFile&& other) noexcept
    :
#ifdef _WIN32
      handle_(other.handle_),
#else
      fd_(other.fd_),
#endif
      owned_(other.owned_),
      name_(std::move(other.name_)),
      size_(other.size_),
      regular_(other.regular_) {
  other.owned_ = false;
}

#ifdef _WIN32

InputFile::InputFile(const std::string& path, Accept accept) : name_(path) {
  handle_ = ::CreateFileW(os::widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) throw FileError::cannotOpen(path, os::lastErrorReason());
  describe();
  if (accept == Accept::RegularFile && !regular_) {
    ::CloseHandle(handle_);
    throw FileError::cannotOpen(path, Messages::kNotRegular);
  }
}

InputFile InputFile::standardInput() {
  InputFile input;
  input.handle_ = ::GetStdHandle(STD_INPUT_HANDLE);
  input.owned_ = false;
  input.name_ = Messages::kStandardInput;
  input.describe();
  return input;
}

void InputFile::describe() {
  regular_ = ::GetFileType(handle_) == FILE_TYPE_DISK;
  LARGE_INTEGER size;
  size_ =
      regular_ && ::GetFileSizeEx(handle_, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

InputFile::~InputFile() {
  if (owned_) ::CloseHandle(handle_);
}

std::size_t InputFile::read(std::uint8_t* buffer, std::size_t capacity) {
  const DWORD wanted = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
  DWORD got = 0;
  if (!::ReadFile(handle_, buffer, wanted, &got, nullptr)) {
    // The writer of a pipe closing its end is the pipe's end, not a failure.
    if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    throw FileError::readFailed(name_, os::lastErrorReason());
  }
  return got;
}

#else

InputFile::InputFile(const std::string& path, Accept accept) : name_(path) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer; cat waits too.
  const int flags = accept == Accept::RegularFile ? O_NONBLOCK : 0;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd_ < 0) throw FileError::cannotOpen(path, os::lastErrorReason());
  try {
    describe();
  } catch (const FileError&) {
    ::close(fd_);
    throw;
  }
  if (accept == Accept::RegularFile && !regular_) {
    ::close(fd_);
    throw FileError::cannotOpen(path, Messages::kNotRegular);
  }
  if (flags != 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
#  ifdef POSIX_FADV_SEQUENTIAL
  if (regular_) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#  endif
}

InputFile InputFile::standardInput() {
  InputFile input;
  input.fd_ = STDIN_FILENO;
  input.owned_ = false;
  input.name_ = Messages::kStandardInput;
  input.describe();
  return input;
}

void InputFile::describe() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw FileError::cannotOpen(name_, os::lastErrorReason());
  // Windows refuses to open a folder as a file; report it the same way here.
  if (S_ISDIR(info.st_mode)) throw FileError::cannotOpen(name_, os::reasonFor(EISDIR));
  regular_ = S_ISREG(info.st_mode);
  size_ = regular_ ? static_cast<std::uint64_t>(info.st_size) : 0;
}

InputFile::~InputFile() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::read(std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError::readFailed(name_, os::lastErrorReason());
  }
}

#endif

}  // namespace brontel
