/*
 * Writes to a POSIX descriptor that is either owned or borrowed, and turns each failed write, sync
 * or close into a FileFailure with the name given at creation. Data goes straight to write()
 * without a buffer here, so sync() has only the system's own cache to flush. It must come before
 * close(), which gives up the descriptor.
 */
#include "os/OutputFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/SystemError.h"
#include "os/posix/PosixHandle.h"
#include "stream/FileFailure.h"

namespace brontel {

namespace {
// The state after close() or a move, in which the destructor has nothing to close.
constexpr NativeHandle kClosed{};
}

OutputFile OutputFile::standardOutput(std::string name) {
  return {os::nativeOf(STDOUT_FILENO), false, std::move(name)};
}

bool OutputFile::isStandardOutput(const std::string& path) {
  struct stat file {
  }, out{};
  // Both numbers must match, since inode 12 on two disks is two files. Where either call fails,
  // the answer is no.
  return ::stat(path.c_str(), &file) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
         file.st_dev == out.st_dev && file.st_ino == out.st_ino;
}

OutputFile OutputFile::createOrTruncate(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw FileFailure(FileOperation::Create, path, os::lastSystemError());
  return {os::nativeOf(fd), true, path};
}

OutputFile::~OutputFile() {
  if (owned_ && handle_ != kClosed) ::close(os::descriptorOf(handle_));
}

void OutputFile::write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(os::descriptorOf(handle_), data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      throw FileFailure(FileOperation::Write, name_, os::lastSystemError());
    }
    // The system may take only part: 3000 of 8192 bytes leaves 5192 for the next round.
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

void OutputFile::sync() {
#if defined(__linux__)
  // Unlike fsync, this may skip metadata such as times, but not a changed size.
  const int result = ::fdatasync(os::descriptorOf(handle_));
#else
  const int result = ::fsync(os::descriptorOf(handle_));
#endif
  if (result != 0) throw FileFailure(FileOperation::Write, name_, os::lastSystemError());
}

void OutputFile::close() {
  if (!owned_ || handle_ == kClosed) return;
  const int fd = os::descriptorOf(handle_);
  // Given up before the call, so a failed close is not repeated on a number that may already
  // belong to another file.
  handle_ = kClosed;
  if (::close(fd) != 0) throw FileFailure(FileOperation::Write, name_, os::lastSystemError());
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(other.handle_), owned_(other.owned_), name_(std::move(other.name_)) {
  other.handle_ = kClosed;
}

}  // namespace brontel
