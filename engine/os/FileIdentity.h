#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "os/NativeHandle.h"

namespace brontel {

// Which file a path or a standard stream stands for: the device and inode, on Windows
// the volume and file ID. Two equal identities are one file however each was reached.
class FileIdentity {
 public:
  // None where the path names no existing file.
  static std::optional<FileIdentity> ofPath(const std::string& path);
  // None where the stream is no regular file: a terminal, a pipe, a device or closed.
  static std::optional<FileIdentity> ofStandardInput();
  static std::optional<FileIdentity> ofStandardOutput();

  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;

 private:
  FileIdentity(std::uint64_t device, std::uint64_t file) : device_(device), file_(file) {}
  static std::optional<FileIdentity> ofOpen(NativeHandle handle);
  std::uint64_t device_;
  std::uint64_t file_;
};

}  // namespace brontel
