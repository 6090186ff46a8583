#include "os/ReplacingFile.h"

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>

#include "os/StrayFileCleanup.h"
#include "os/SystemError.h"
#include "os/TemporaryName.h"
#include "os/WideText.h"
#include "rules/PathRules.h"
#include "stream/FileFailure.h"

namespace brontel {

using os::folderOf;
using os::kReplaceAttempts;
using os::temporaryNameFor;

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
  const std::wstring wideTarget = WideText::from(target);
  const DWORD attributes = ::GetFileAttributesW(wideTarget.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    throw FileFailure(FileOperation::Create, target, os::systemError(ERROR_ACCESS_DENIED));
  }
  if (attributes == INVALID_FILE_ATTRIBUTES && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
    // A device name such as NUL, or a path the system resolves otherwise: write in place.
    file_ = std::make_unique<OutputFile>(OutputFile::createOrTruncate(target));
    return;
  }
  createTemporary();
}

void ReplacingFile::createTemporary() {
  for (unsigned attempt = 0; attempt < kReplaceAttempts; ++attempt) {
    const std::string name = temporaryNameFor(end_);
    void* handle = ::CreateFileW(WideText::from(name).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      // Marked for deletion until commit: however the process ends, no stray file is left.
      FILE_DISPOSITION_INFO dispose{TRUE};
      ::SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
      temporary_ = name;
      file_ = std::make_unique<OutputFile>(OutputFile::adopt(handle, target_));
      return;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  throw FileFailure(FileOperation::Create, target_, os::lastSystemError());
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
  if (!::SetFileInformationByHandle(file_->handle(), FileDispositionInfo, &keep, sizeof keep))
    throw FileFailure(FileOperation::Write, target_, os::lastSystemError());
  file_->close();
  committed_ = true;
  if (!replaceWaitingForOthers(WideText::from(temporary_), WideText::from(end_))) {
    const std::error_code reason = os::lastSystemError();
    ::DeleteFileW(WideText::from(temporary_).c_str());
    throw FileFailure(FileOperation::Create, target_, reason);
  }
}

ReplacingFile::~ReplacingFile() {
  if (committed_ || temporary_.empty()) return;
  file_.reset();  // closing the last handle deletes it
  ::DeleteFileW(WideText::from(temporary_).c_str());
}

void ReplacingFile::checkName(const std::string& target) {
  const std::string_view name = PathRules::native().fileName(target);
  // 255 UTF-16 units on NTFS, FAT and exFAT alike.
  if (WideText::from(name).size() > 255)
    throw FileFailure(FileOperation::Create, target, os::systemError(ERROR_FILENAME_EXCED_RANGE));
}

}  // namespace brontel
