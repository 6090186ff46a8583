#include "os/ReplacingFile.h"

#include <random>

#include "FileError.h"
#include "os/SystemReason.h"

#ifndef _WIN32
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace brontel {

namespace {

// A name beside the target that no other file is likely to have.
std::string temporaryNameFor(const std::string& target, unsigned attempt) {
  static std::random_device device;
  const std::size_t cut = target.find_last_of(
#ifdef _WIN32
      "\\/:"
#else
      "/"
#endif
  );
  const std::string folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
  const std::string base = cut == std::string::npos ? target : target.substr(cut + 1);
  return folder + "." + base + ".brontel-" + std::to_string(device()) + "-" +
         std::to_string(attempt);
}

constexpr unsigned kAttempts = 64;

}  // namespace

#ifdef _WIN32

ReplacingFile::ReplacingFile(const std::string& target) : target_(target) {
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
  for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string name = temporaryNameFor(target, attempt);
    void* handle = ::CreateFileW(os::widePath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      temporary_ = name;
      file_.reset(new OutputFile(handle, true));
      return;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  throw FileError::cannotCreate(target, os::lastErrorReason());
}

void ReplacingFile::commit() {
  file_->close();
  committed_ = true;
  if (temporary_.empty()) return;
  if (!::MoveFileExW(os::widePath(temporary_).c_str(), os::widePath(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const std::string reason = os::lastErrorReason();
    ::DeleteFileW(os::widePath(temporary_).c_str());
    throw FileError::cannotCreate(target_, reason);
  }
}

ReplacingFile::~ReplacingFile() {
  if (committed_ || temporary_.empty()) return;
  file_.reset();
  ::DeleteFileW(os::widePath(temporary_).c_str());
}

#else

ReplacingFile::ReplacingFile(const std::string& target) : target_(target) {
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    file_ = std::make_unique<OutputFile>(OutputFile::createOrTruncate(target));
    return;
  }
  if (exists) {
    // The target must be writable for us, as it would be when written in place.
    const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) throw FileError::cannotCreate(target, os::lastErrorReason());
    ::close(probe);
  }
  for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string name = temporaryNameFor(target, attempt);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary_ = name;
      file_.reset(new OutputFile(fd, true));
      if (exists) ::fchmod(fd, info.st_mode & 07777);
      return;
    }
    if (errno != EEXIST) break;
  }
  throw FileError::cannotCreate(target, os::lastErrorReason());
}

void ReplacingFile::commit() {
  file_->close();
  committed_ = true;
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const std::string reason = os::lastErrorReason();
    ::unlink(temporary_.c_str());
    throw FileError::cannotCreate(target_, reason);
  }
}

ReplacingFile::~ReplacingFile() {
  if (committed_ || temporary_.empty()) return;
  file_.reset();
  ::unlink(temporary_.c_str());
}

#endif

void ReplacingFile::write(const char* data, std::size_t size) { file_->write(data, size); }

}  // namespace brontel
