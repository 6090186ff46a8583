#include "os/ReplacingFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "os/StrayFileCleanup.h"
#include "os/SystemError.h"
#include "os/TemporaryName.h"
#include "os/posix/PosixHandle.h"
#include "rules/PathRules.h"
#include "stream/FileFailure.h"

namespace brontel {

using os::folderOf;
using os::kReplaceAttempts;
using os::temporaryNameFor;

namespace {

// Follows a chain of symlinks to the path of the file at its end, which need not exist.
std::string linkEnd(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(at.c_str(), buffer, sizeof buffer);
    if (length < 0) throw FileFailure(FileOperation::Create, path, os::lastSystemError());
    const std::string link(buffer, static_cast<std::size_t>(length));
    at = link.starts_with('/') ? link : folderOf(at) + link;
  }
  throw FileFailure(FileOperation::Create, path, os::systemError(ELOOP));
}

// Makes a finished rename survive a power loss; the new content itself is already on the disk.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target, Flush flush)
    : target_(target), flush_(flush) {
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  struct stat linkInfo {};
  const bool isLink = ::lstat(target.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
  if (exists && isLink && OutputFile::isStandardOutput(target)) {
    // /dev/stdout and its kin: add to what standard output already holds, as the shell does.
    file_ = std::make_unique<OutputFile>(OutputFile::borrow(os::nativeOf(STDOUT_FILENO), target));
    return;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    file_ = std::make_unique<OutputFile>(OutputFile::createOrTruncate(target));
    return;
  }
  end_ = linkEnd(target);
  if (exists) {
    // The target must be writable for us, as it would be when written in place.
    const int probe = ::open(end_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) throw FileFailure(FileOperation::Create, target, os::lastSystemError());
    ::close(probe);
  }
  createTemporary(exists);
  if (exists) {
    const int fd = os::descriptorOf(file_->handle());
    // Owner and group where we may set them, else the group alone; the mode after, as chown
    // may clear set-id bits.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0 && ::fchown(fd, -1, info.st_gid) != 0) {
      // Neither: the new file keeps our own group, as any new file would.
    }
    ::fchmod(fd, info.st_mode & 07777);
  }
}

void ReplacingFile::createTemporary(bool keepOwner) {
  for (unsigned attempt = 0; attempt < kReplaceAttempts; ++attempt) {
    const std::string name = temporaryNameFor(end_);
    cleanupSlot_ = StrayFileCleanup::watch(name);
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keepOwner ? 0600 : 0666);
    if (fd >= 0) {
      temporary_ = name;
      file_ = std::make_unique<OutputFile>(OutputFile::adopt(os::nativeOf(fd), target_));
      return;
    }
    const int error = errno;
    StrayFileCleanup::forget(cleanupSlot_);
    cleanupSlot_ = -1;
    if (error != EEXIST) throw FileFailure(FileOperation::Create, target_, os::systemError(error));
  }
  throw FileFailure(FileOperation::Create, target_, os::systemError(EEXIST));
}

void ReplacingFile::finish() {
  if (finished_) return;
  if (!temporary_.empty() && flush_ == Flush::Synced) file_->sync();
  file_->close();
  finished_ = true;
}

void ReplacingFile::commit() {
  finish();
  committed_ = true;
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), end_.c_str()) != 0) {
    const std::error_code reason = os::lastSystemError();
    ::unlink(temporary_.c_str());
    StrayFileCleanup::forget(cleanupSlot_);
    throw FileFailure(FileOperation::Create, target_, reason);
  }
  StrayFileCleanup::forget(cleanupSlot_);
  if (flush_ == Flush::Synced) syncFolder(folderOf(end_));
}

ReplacingFile::~ReplacingFile() {
  if (committed_ || temporary_.empty()) return;
  file_.reset();
  ::unlink(temporary_.c_str());
  StrayFileCleanup::forget(cleanupSlot_);
}

void ReplacingFile::checkName(const std::string& target) {
  const std::string_view name = PathRules::native().fileName(target);
  const std::string dir = folderOf(target);
  const std::string folder = dir.empty() ? std::string(1, '.') : dir;
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (limit > 0 && name.size() > static_cast<std::size_t>(limit))
    throw FileFailure(FileOperation::Create, target, os::systemError(ENAMETOOLONG));
}

}  // namespace brontel
