/*
 * Opens a file, or borrows standard input, as a Windows handle and reads it in sequence or at
 * given offsets. Both ways in call describe(), which sets regular_ and size_ and, unlike the
 * constructor, never throws. Both reading methods ask for at most 1 GiB per system call; read()
 * may return less than its capacity, while readAt() loops until the whole range is filled or
 * throws.
 */
#include "os/InputFile.h"

#include "os/SystemError.h"
#include "os/WideText.h"
#include "os/windows/WindowsHandle.h"
#include "stream/FileFailure.h"

namespace brontel {

InputFile::InputFile(const std::string& path, Accept accept) : name_(path) {
  // FILE_SHARE_READ alone lets others read the file while it is open here, but not open it for
  // writing or delete it.
  handle_ = os::nativeOf(::CreateFileW(WideText::from(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (handle_.value == NativeHandle::kNone)
    throw FileFailure(FileOperation::Open, path, os::lastSystemError());
  describe();
  if (accept == Accept::RegularFile && !regular_) {
    ::CloseHandle(os::handleOf(handle_));
    throw FileFailure(FileOperation::Open, path, FileRefusal::NotRegular);
  }
}

InputFile InputFile::standardInput(std::string name) {
  InputFile input;
  input.handle_ = os::nativeOf(::GetStdHandle(STD_INPUT_HANDLE));
  input.owned_ = false;
  input.name_ = std::move(name);
  input.describe();
  return input;
}

void InputFile::describe() {
  regular_ = ::GetFileType(os::handleOf(handle_)) == FILE_TYPE_DISK;
  LARGE_INTEGER size;
  size_ = regular_ && ::GetFileSizeEx(os::handleOf(handle_), &size)
              ? static_cast<std::uint64_t>(size.QuadPart)
              : 0;
}

InputFile::~InputFile() {
  if (owned_) ::CloseHandle(os::handleOf(handle_));
}

std::size_t InputFile::read(std::uint8_t* buffer, std::size_t capacity) {
  // ReadFile takes a 32-bit count: a capacity of exactly 4 GiB, cast without this bound, would
  // become 0 and look like the end of the file.
  const DWORD wanted = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
  DWORD got = 0;
  if (!::ReadFile(os::handleOf(handle_), buffer, wanted, &got, nullptr)) {
    // The writer of a pipe closing its end is the pipe's end, not a failure.
    if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    throw FileFailure(FileOperation::Read, name_, os::lastSystemError());
  }
  return got;
}

void InputFile::readAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) const {
  while (size > 0) {
    // A handle opened without FILE_FLAG_OVERLAPPED reads at the offset given and waits for it;
    // reads from several threads take turns.
    OVERLAPPED at{};
    // The 64-bit offset goes in as two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD wanted = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(os::handleOf(handle_), buffer, wanted, &got, &at)) {
      // A read that starts at or past the end fails with this error; it is turned into a count of
      // 0, so that both forms of a file too short are reported as EndedEarly.
      if (::GetLastError() != ERROR_HANDLE_EOF)
        throw FileFailure(FileOperation::Read, name_, os::lastSystemError());
      got = 0;
    }
    if (got == 0) throw FileFailure(FileOperation::Read, name_, FileRefusal::EndedEarly);
    buffer += got;
    size -= got;
    offset += got;
  }
}

}  // namespace brontel
