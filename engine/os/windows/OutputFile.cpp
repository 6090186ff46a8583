/*
 * Writes a created file or the standard output through one handle, throwing FileFailure when the
 * system refuses. Only an owned handle is ever closed, and kClosed marks one that has been closed
 * or moved away, so that it is not closed twice.
 */
#include "os/OutputFile.h"

#include "os/SystemError.h"
#include "os/WideText.h"
#include "os/windows/WindowsHandle.h"
#include "stream/FileFailure.h"

namespace brontel {

namespace {
constexpr NativeHandle kClosed{};
}

OutputFile OutputFile::standardOutput(std::string name) {
  return {os::nativeOf(::GetStdHandle(STD_OUTPUT_HANDLE)), false, std::move(name)};
}

bool OutputFile::isStandardOutput(const std::string&) { return false; }

OutputFile OutputFile::createOrTruncate(const std::string& path) {
  // Share mode 0 keeps others from opening the file until it is closed; CREATE_ALWAYS empties an
  // existing one.
  HANDLE handle = ::CreateFileW(WideText::from(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    throw FileFailure(FileOperation::Create, path, os::lastSystemError());
  return {os::nativeOf(handle), true, path};
}

OutputFile::~OutputFile() {
  if (owned_ && handle_ != kClosed) ::CloseHandle(os::handleOf(handle_));
}

void OutputFile::write(const char* data, std::size_t size) {
  while (size > 0) {
    // WriteFile takes a 32-bit count, so 3 GiB goes out in at least three calls.
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!::WriteFile(os::handleOf(handle_), data, chunk, &done, nullptr))
      throw FileFailure(FileOperation::Write, name_, os::lastSystemError());
    data += done;
    size -= done;
  }
}

void OutputFile::sync() {
  if (!::FlushFileBuffers(os::handleOf(handle_)))
    throw FileFailure(FileOperation::Write, name_, os::lastSystemError());
}

void OutputFile::close() {
  if (!owned_ || handle_ == kClosed) return;
  HANDLE handle = os::handleOf(handle_);
  // Cleared before the call, so that the destructor does not close the handle again when this
  // throws.
  handle_ = kClosed;
  if (!::CloseHandle(handle)) throw FileFailure(FileOperation::Write, name_, os::lastSystemError());
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(other.handle_), owned_(other.owned_), name_(std::move(other.name_)) {
  // Leaves the source's destructor and close with nothing to do.
  other.handle_ = kClosed;
}

}  // namespace brontel
