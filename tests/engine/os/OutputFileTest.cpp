// Writing to a file in place, where the file system has no room: the failure names the file
// and the system's reason, and is never reported as written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FileError.h"
#include "TempDir.h"
#include "os/OutputFile.h"

namespace brontel {
namespace {

using testing::TempDir;

// The message a failed write of `bytes` to `path` ends in; the file layer itself reports the
// system's error, a write, on that file.
std::string failureOf(const std::string& path, std::size_t bytes) {
  try {
    OutputFile file = OutputFile::createOrTruncate(path);
    const std::string block(bytes, 'x');
    file.write(block.data(), block.size());
    file.sync();
    file.close();
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.operation(), FileOperation::Write);
    EXPECT_EQ(failure.path(), path);
    EXPECT_EQ(failure.code(), std::errc::no_space_on_device);
    return FileError(failure).message(Messages::Language::English);
  }
  return "";
}

TEST(OutputFile, AFullDeviceIsAWriteError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(failureOf("/dev/full", 4096), "cannot write '/dev/full': No space left on device");
}

// A real file system of 64 KiB, where root may mount one: a file larger than it fails.
TEST(OutputFile, AFullFileSystemIsAWriteErrorNamingTheFile) {
  TempDir dir;
  const std::string mountPoint = dir.file("small");
  std::filesystem::create_directory(mountPoint);
  if (geteuid() != 0 || ::mount("brontel", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "a small file system needs root";
  const std::string path = mountPoint + "/big.bin";
  const std::string failure = failureOf(path, 1 << 20);
  ::umount(mountPoint.c_str());
  EXPECT_EQ(failure, "cannot write '" + path + "': No space left on device");
}

}  // namespace
}  // namespace brontel
