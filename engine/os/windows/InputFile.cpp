#include "os/InputFile.h"

#include "FileError.h"
#include "Messages.h"
#include "os/SystemReason.h"

namespace brontel {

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

}  // namespace brontel
