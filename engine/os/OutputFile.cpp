/*
 * Writes bytes to a system file handle, with a Windows half and a POSIX half of the same shape.
 * The handle is either standard output, which is borrowed and stays open, or a file created or
 * emptied here, which the object owns. write() loops until the system has taken the whole buffer.
 * close() reports a failure that the destructor would drop, and leaves the handle at
 * INVALID_HANDLE_VALUE or -1 so that it is not closed twice.
 */
#include "os/OutputFile.h"

#include "FileError.h"
#include "os/SystemReason.h"

#ifndef _WIN32
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace brontel {

#ifdef _WIN32

OutputFile OutputFile::standardOutput() { return {::GetStdHandle(STD_OUTPUT_HANDLE), false}; }

OutputFile OutputFile::createOrTruncate(const std::string& path) {
  void* handle = ::CreateFileW(os::widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw FileError::cannotCreate(path, os::lastErrorReason());
  return {handle, true};
}

OutputFile::~OutputFile() {
  if (owned_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : handle_(other.handle_), owned_(other.owned_) {
  other.handle_ = INVALID_HANDLE_VALUE;
}

void OutputFile::write(const char* data, std::size_t size) {
  while (size > 0) {
    // WriteFile counts in 32 bits, so a larger buffer goes out in pieces of at most 1 GiB: 2.5 GiB
    // becomes 1, 1 and 0.5 when each call writes in full.
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!::WriteFile(handle_, data, chunk, &done, nullptr))
      throw FileError::writeFailed(os::lastErrorReason());
    data += done;
    size -= done;
  }
}

void OutputFile::close() {
  if (!owned_ || handle_ == INVALID_HANDLE_VALUE) return;
  void* handle = handle_;
  // Cleared before the call, so that the destructor leaves the handle alone even when the throw
  // below is taken.
  handle_ = INVALID_HANDLE_VALUE;
  if (!::CloseHandle(handle)) throw FileError::writeFailed(os::lastErrorReason());
}

#else

OutputFile OutputFile::standardOutput() { return {STDOUT_FILENO, false}; }

OutputFile OutputFile::createOrTruncate(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError::cannotCreate(path, os::lastErrorReason());
  return {fd, true};
}

OutputFile::~OutputFile() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : fd_(other.fd_), owned_(other.owned_) {
  other.fd_ = -1;
}

void OutputFile::write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd_, data, size);
    if (done < 0) {
      // A signal arrived before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      throw FileError::writeFailed(os::lastErrorReason());
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

void OutputFile::close() {
  if (!owned_ || fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw FileError::writeFailed(os::lastErrorReason());
}

#endif

}  // namespace brontel
