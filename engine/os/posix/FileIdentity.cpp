/*
 * Identifies a file by its device and inode numbers, which stay the same whatever path or
 * descriptor leads to it. The standard streams are looked up through their open descriptors.
 */
#include "os/FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/posix/PosixHandle.h"

namespace brontel {

std::optional<FileIdentity> FileIdentity::ofOpen(NativeHandle handle) {
  struct stat info {};
  // A pipe, a terminal or a closed descriptor yields no identity.
  if (::fstat(os::descriptorOf(handle), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileIdentity(static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino));
}

std::optional<FileIdentity> FileIdentity::ofPath(const std::string& path) {
  struct stat info {};
  // stat follows symlinks, so a link gives the identity of its target.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity(static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino));
}

std::optional<FileIdentity> FileIdentity::ofStandardInput() {
  return ofOpen(os::nativeOf(STDIN_FILENO));
}

std::optional<FileIdentity> FileIdentity::ofStandardOutput() {
  return ofOpen(os::nativeOf(STDOUT_FILENO));
}

}  // namespace brontel
