/*
 * Opens a file, or borrows standard input, as a POSIX descriptor and reads it in sequence or at
 * given offsets. Both ways in go through describe(), which refuses folders and sets the regular_
 * flag that the constructor then checks. read() moves the descriptor's own position, while
 * readAt() uses pread and leaves it alone. Failures are thrown as FileFailure.
 */
#include "os/InputFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/SystemError.h"
#include "os/posix/PosixHandle.h"
#include "stream/FileFailure.h"

namespace brontel {

InputFile::InputFile(const std::string& path, Accept accept) : name_(path) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer; cat waits too.
  const int flags = accept == Accept::RegularFile ? O_NONBLOCK : 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) throw FileFailure(FileOperation::Open, path, os::lastSystemError());
  handle_ = os::nativeOf(fd);
  // The destructor does not run for an object whose constructor throws, so both refusals from here
  // on close fd by hand.
  try {
    describe();
  } catch (const FileFailure&) {
    ::close(fd);
    throw;
  }
  if (accept == Accept::RegularFile && !regular_) {
    ::close(fd);
    throw FileFailure(FileOperation::Open, path, FileRefusal::NotRegular);
  }
  if (flags != 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
  if (regular_) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

InputFile InputFile::standardInput(std::string name) {
  InputFile input;
  input.handle_ = os::nativeOf(STDIN_FILENO);
  // Set before describe(), which may throw: the destructor of `input` then leaves descriptor 0
  // open.
  input.owned_ = false;
  input.name_ = std::move(name);
  input.describe();
  return input;
}

void InputFile::describe() {
  struct stat info {};
  if (::fstat(os::descriptorOf(handle_), &info) != 0)
    throw FileFailure(FileOperation::Open, name_, os::lastSystemError());
  // Windows refuses to open a folder as a file; report it the same way here.
  if (S_ISDIR(info.st_mode)) throw FileFailure(FileOperation::Open, name_, os::systemError(EISDIR));
  regular_ = S_ISREG(info.st_mode);
  // For a pipe or a device, 0 means that the size is not known, not that there is nothing to read.
  size_ = regular_ ? static_cast<std::uint64_t>(info.st_size) : 0;
}

InputFile::~InputFile() {
  if (owned_ && handle_.value != NativeHandle::kNone) ::close(os::descriptorOf(handle_));
}

std::size_t InputFile::read(std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(os::descriptorOf(handle_), buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    // EINTR means that a signal came before any byte did, so the read is tried again.
    if (errno != EINTR) throw FileFailure(FileOperation::Read, name_, os::lastSystemError());
  }
}

void InputFile::readAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) const {
  // pread may return less than asked: if 6 of 10 bytes arrive, the next turn asks for 4 at offset
  // + 6.
  while (size > 0) {
    const ssize_t got =
        ::pread(os::descriptorOf(handle_), buffer, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileFailure(FileOperation::Read, name_, os::lastSystemError());
    if (got == 0) throw FileFailure(FileOperation::Read, name_, FileRefusal::EndedEarly);
    buffer += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
}

}  // namespace brontel
