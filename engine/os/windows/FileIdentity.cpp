/*
 * Identifies a disk file by its volume serial number and file index, so that two paths or handles
 * can be recognised as the same file. Paths and the standard streams all go through ofOpen, which
 * gives nothing for pipes, consoles and missing handles.
 */
#include "os/FileIdentity.h"

#include "os/WideText.h"
#include "os/windows/WindowsHandle.h"

namespace brontel {

std::optional<FileIdentity> FileIdentity::ofOpen(NativeHandle native) {
  HANDLE handle = os::handleOf(native);
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
      ::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info))
    return std::nullopt;
  // The index comes in two 32-bit halves and is widened before the shift: high 1 and low 2 give
  // 0x100000002. It is unique only within its volume.
  return FileIdentity(info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow);
}

std::optional<FileIdentity> FileIdentity::ofPath(const std::string& path) {
  // Opened for no access at all: the identity can be read while others write the file.
  HANDLE handle = ::CreateFileW(WideText::from(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  // ofOpen leaves the handle open, so it is closed here whether or not an identity was found.
  const auto identity = ofOpen(os::nativeOf(handle));
  ::CloseHandle(handle);
  return identity;
}

std::optional<FileIdentity> FileIdentity::ofStandardInput() {
  return ofOpen(os::nativeOf(::GetStdHandle(STD_INPUT_HANDLE)));
}

std::optional<FileIdentity> FileIdentity::ofStandardOutput() {
  return ofOpen(os::nativeOf(::GetStdHandle(STD_OUTPUT_HANDLE)));
}

}  // namespace brontel
