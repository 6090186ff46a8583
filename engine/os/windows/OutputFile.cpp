#include "os/OutputFile.h"

#include "FileError.h"
#include "Messages.h"
#include "os/SystemReason.h"

namespace brontel {

namespace {
const OutputFile::Handle kClosed = INVALID_HANDLE_VALUE;
}

OutputFile OutputFile::standardOutput() {
  return {::GetStdHandle(STD_OUTPUT_HANDLE), false, std::string(Messages::kStandardOutput)};
}

bool OutputFile::isStandardOutput(const std::string&) { return false; }

OutputFile OutputFile::createOrTruncate(const std::string& path) {
  void* handle = ::CreateFileW(os::widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw FileError::cannotCreate(path, os::lastErrorReason());
  return {handle, true, path};
}

OutputFile::~OutputFile() {
  if (owned_ && handle_ != kClosed) ::CloseHandle(handle_);
}

void OutputFile::write(const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!::WriteFile(handle_, data, chunk, &done, nullptr))
      throw FileError::writeFailed(name_, os::lastErrorReason());
    data += done;
    size -= done;
  }
}

void OutputFile::sync() {
  if (!::FlushFileBuffers(handle_)) throw FileError::writeFailed(name_, os::lastErrorReason());
}

void OutputFile::close() {
  if (!owned_ || handle_ == kClosed) return;
  void* handle = handle_;
  handle_ = kClosed;
  if (!::CloseHandle(handle)) throw FileError::writeFailed(name_, os::lastErrorReason());
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(other.handle_), owned_(other.owned_), name_(std::move(other.name_)) {
  other.handle_ = kClosed;
}

}  // namespace brontel
