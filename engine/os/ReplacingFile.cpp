#include "os/ReplacingFile.h"

#include <random>

#include "FileError.h"
#include "os/StrayFileCleanup.h"
#include "os/SystemReason.h"
#include "rules/PathRules.h"

#ifndef _WIN32
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace brontel {

namespace {

// The folder part of a path, separator included; empty for a bare name.
std::string folderOf(const std::string& path) {
  return std::string(PathRules::native().folder(path));
}

// A short name beside `path`: any target name that fits the system fits this one too.
std::string temporaryNameFor(const std::string& path) {
  static std::random_device device;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = folderOf(path) + ".brontel-";
  std::uint64_t bits = (std::uint64_t{device()} << 32) | device();
  for (int i = 0; i < 10; ++i, bits /= 36) name += kLetters[bits % 36];
  return name;
}

constexpr unsigned kAttempts = 64;

}  // namespace

#ifdef _WIN32

namespace {

// Another program that has the target open (a second writer, a virus scanner, an indexer) makes
// the replace fail for a moment; Windows tools wait for it.
bool replaceWaitingForOthers(const std::wstring& from, const std::wstring& to) {
  DWORD wait = 1, waited = 0;
  while (!::MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || waited >= 2000) {
      ::SetLastError(error);
      return false;
    }
    ::Sleep(wait);
    waited += wait;
    wait = wait < 128 ? wait * 2 : 250;
  }
  return true;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target) : target_(target), end_(target) {
  if (PathRules::windows().namesDevice(target)) {
    file_ = std::make_unique<OutputFile>(OutputFile::createOrTruncate(target));
    return;
  }
  const std::wstring wideTarget = os::widePath(target);
  const DWORD attributes = ::GetFileAttributesW(wideTarget.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    throw FileError::cannotCreate(target, os::windowsReason(ERROR_ACCESS_DENIED));
  }
  if (attributes == INVALID_FILE_ATTRIBUTES && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
    // A device name such as NUL, or a path the system resolves otherwise: write in place.
    file_ = std::make_unique<OutputFile>(OutputFile::createOrTruncate(target));
    return;
  }
  createTemporary();
}

void ReplacingFile::createTemporary() {
  for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string name = temporaryNameFor(end_);
    void* handle = ::CreateFileW(os::widePath(name).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      // Marked for deletion until commit: however the process ends, no stray file is left.
      FILE_DISPOSITION_INFO dispose{TRUE};
      ::SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
      temporary_ = name;
      file_.reset(new OutputFile(handle, true, target_));
      return;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  throw FileError::cannotCreate(target_, os::lastErrorReason());
}

void ReplacingFile::finish() {
  if (finished_) return;
  // The handle stays open, and the file marked for deletion, until the rename.
  if (!temporary_.empty()) file_->sync();
  finished_ = true;
}

void ReplacingFile::commit() {
  finish();
  if (temporary_.empty()) {
    file_->close();
    committed_ = true;
    return;
  }
  FILE_DISPOSITION_INFO keep{FALSE};
  if (!::SetFileInformationByHandle(file_->handle_, FileDispositionInfo, &keep, sizeof keep))
    throw FileError::writeFailed(target_, os::lastErrorReason());
  file_->close();
  committed_ = true;
  if (!replaceWaitingForOthers(os::widePath(temporary_), os::widePath(end_))) {
    const std::string reason = os::lastErrorReason();
    ::DeleteFileW(os::widePath(temporary_).c_str());
    throw FileError::cannotCreate(target_, reason);
  }
}

ReplacingFile::~ReplacingFile() {
  if (committed_ || temporary_.empty()) return;
  file_.reset();  // closing the last handle deletes it
  ::DeleteFileW(os::widePath(temporary_).c_str());
}

#else

namespace {

// Follows a chain of symlinks to the path of the file at its end, which need not exist.
std::string linkEnd(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(at.c_str(), buffer, sizeof buffer);
    if (length < 0) throw FileError::cannotCreate(path, os::lastErrorReason());
    const std::string link(buffer, static_cast<std::size_t>(length));
    at = link.starts_with('/') ? link : folderOf(at) + link;
  }
  throw FileError::cannotCreate(path, os::reasonFor(ELOOP));
}

// Makes a finished rename survive a power loss; the new content itself is already on the disk.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target) : target_(target) {
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  struct stat linkInfo {};
  const bool isLink = ::lstat(target.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
  if (exists && isLink && OutputFile::isStandardOutput(target)) {
    // /dev/stdout and its kin: add to what standard output already holds, as the shell does.
    file_.reset(new OutputFile(STDOUT_FILENO, false, target));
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
    if (probe < 0) throw FileError::cannotCreate(target, os::lastErrorReason());
    ::close(probe);
  }
  createTemporary(exists);
  if (exists) {
    const int fd = file_->handle_;
    // Owner and group where we may set them, else the group alone; the mode after, as chown
    // may clear set-id bits.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0 && ::fchown(fd, -1, info.st_gid) != 0) {
      // Neither: the new file keeps our own group, as any new file would.
    }
    ::fchmod(fd, info.st_mode & 07777);
  }
}

void ReplacingFile::createTemporary(bool keepOwner) {
  for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string name = temporaryNameFor(end_);
    cleanupSlot_ = StrayFileCleanup::watch(name);
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keepOwner ? 0600 : 0666);
    if (fd >= 0) {
      temporary_ = name;
      file_.reset(new OutputFile(fd, true, target_));
      return;
    }
    const int error = errno;
    StrayFileCleanup::forget(cleanupSlot_);
    cleanupSlot_ = -1;
    if (error != EEXIST) throw FileError::cannotCreate(target_, os::reasonFor(error));
  }
  throw FileError::cannotCreate(target_, os::reasonFor(EEXIST));
}

void ReplacingFile::finish() {
  if (finished_) return;
  if (!temporary_.empty()) file_->sync();
  file_->close();
  finished_ = true;
}

void ReplacingFile::commit() {
  finish();
  committed_ = true;
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), end_.c_str()) != 0) {
    const std::string reason = os::lastErrorReason();
    ::unlink(temporary_.c_str());
    StrayFileCleanup::forget(cleanupSlot_);
    throw FileError::cannotCreate(target_, reason);
  }
  StrayFileCleanup::forget(cleanupSlot_);
  syncFolder(folderOf(end_));
}

ReplacingFile::~ReplacingFile() {
  if (committed_ || temporary_.empty()) return;
  file_.reset();
  ::unlink(temporary_.c_str());
  StrayFileCleanup::forget(cleanupSlot_);
}

#endif

void ReplacingFile::write(const char* data, std::size_t size) { file_->write(data, size); }

void ReplacingFile::checkName(const std::string& target) {
  const std::string_view name = PathRules::native().fileName(target);
#ifdef _WIN32
  // 255 UTF-16 units on NTFS, FAT and exFAT alike.
  if (WideText::from(name).size() > 255)
    throw FileError::cannotCreate(target, os::windowsReason(ERROR_FILENAME_EXCED_RANGE));
#else
  const std::string dir = folderOf(target);
  const std::string folder = dir.empty() ? std::string(1, '.') : dir;
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (limit > 0 && name.size() > static_cast<std::size_t>(limit))
    throw FileError::cannotCreate(target, os::reasonFor(ENAMETOOLONG));
#endif
}

}  // namespace brontel
