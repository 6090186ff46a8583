#include "os/FileIdentity.h"

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "os/WideText.h"

namespace brontel {

std::optional<FileIdentity> FileIdentity::ofHandle(void* handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
      ::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info))
    return std::nullopt;
  return FileIdentity(info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow);
}

std::optional<FileIdentity> FileIdentity::ofPath(const std::string& path) {
  // Opened for no access at all: the identity can be read while others write the file.
  HANDLE handle = ::CreateFileW(WideText::from(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const auto identity = ofHandle(handle);
  ::CloseHandle(handle);
  return identity;
}

std::optional<FileIdentity> FileIdentity::ofStandardInput() {
  return ofHandle(::GetStdHandle(STD_INPUT_HANDLE));
}

std::optional<FileIdentity> FileIdentity::ofStandardOutput() {
  return ofHandle(::GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace brontel
