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
#include "os/windows/WindowsHandle.h"
#include "rules/PathRules.h"
#include "stream/FileFailure.h"

namespace brontel {

using os::folderOf;
using os::kReplaceAttempts;
using os::temporaryNameFor;

namespace {

// Another program that has the target open (a second writer, a virus scanner, an indexer) makes
// the replace fail for a moment; Windows tools wait for it.
bool replaceWaitingForOthers(const std::wstring& from, const std::wstring& to, bool writeThrough) {
  DWORD wait = 1, waited = 0;
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (writeThrough ? MOVEFILE_WRITE_THROUGH : 0);
  while (!::MoveFileExW(from.c_str(), to.c_str(), flags)) {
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

// The file at the end of the links on the way to `target`, where that is another path than the
// target's own: the temporary file goes beside it and replaces it there, so that a link stays a
// link and a build that reads the file it names sees the new content. Empty where the target
// is the file itself, cannot be resolved, or has other hard links, one of whose names the
// system might give instead: that file is replaced as a new one, as with sed -i.
std::string linkEndOf(const std::wstring& target) {
  void* handle =
      ::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION information{};
  std::wstring end(MAX_PATH, L'\0');
  DWORD length = 0;
  if (::GetFileInformationByHandle(handle, &information) && information.nNumberOfLinks == 1) {
    length = ::GetFinalPathNameByHandleW(handle, end.data(), static_cast<DWORD>(end.size()),
                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= end.size()) {
      end.resize(length + 1);
      length = ::GetFinalPathNameByHandleW(handle, end.data(), static_cast<DWORD>(end.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
  }
  ::CloseHandle(handle);
  if (length == 0 || length >= end.size()) return {};
  end.resize(length);
  std::wstring full(MAX_PATH, L'\0');
  const DWORD fullLength =
      ::GetFullPathNameW(target.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (fullLength == 0 || fullLength >= full.size()) return {};
  full.resize(fullLength);
  const std::wstring_view plain = std::wstring_view(end).starts_with(L"\\\\?\\")
                                      ? std::wstring_view(end).substr(4)
                                      : std::wstring_view(end);
  const bool same =
      ::CompareStringOrdinal(plain.data(), static_cast<int>(plain.size()), full.data(),
                             static_cast<int>(full.size()), TRUE) == CSTR_EQUAL;
  return same ? std::string() : WideText::toUtf8(end);
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target, Flush flush)
    : target_(target), end_(target), flush_(flush) {
  if (PathRules::windows().namesDevice(target)) {
    file_ = std::make_unique<OutputFile>(OutputFile::createOrTruncate(target));
    return;
  }
  const std::wstring wideTarget = WideText::from(target);
  DWORD attributes = ::GetFileAttributesW(wideTarget.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    const std::string end = linkEndOf(wideTarget);
    if (!end.empty()) {
      end_ = end;
      attributes = ::GetFileAttributesW(WideText::from(end_).c_str());
    }
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    throw FileFailure(FileOperation::Create, target, os::systemError(ERROR_ACCESS_DENIED));
  }
  if (attributes == INVALID_FILE_ATTRIBUTES && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
    // A device name such as NUL, or a path the system resolves otherwise: write in place.
    file_ = std::make_unique<OutputFile>(OutputFile::createOrTruncate(target));
    return;
  }
  createTemporary(false);
}

// Windows has no owner and mode to keep here: the new file takes the folder's rights.
void ReplacingFile::createTemporary(bool) {
  for (unsigned attempt = 0; attempt < kReplaceAttempts; ++attempt) {
    const std::string name = temporaryNameFor(end_);
    HANDLE handle = ::CreateFileW(WideText::from(name).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      // Marked for deletion until commit: however the process ends, no stray file is left.
      FILE_DISPOSITION_INFO dispose{TRUE};
      ::SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
      temporary_ = name;
      file_ = std::make_unique<OutputFile>(OutputFile::adopt(os::nativeOf(handle), target_));
      return;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  throw FileFailure(FileOperation::Create, target_, os::lastSystemError());
}

void ReplacingFile::finish() {
  if (finished_) return;
  // The handle stays open, and the file marked for deletion, until the rename.
  if (!temporary_.empty() && flush_ == Flush::Synced) file_->sync();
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
  if (!::SetFileInformationByHandle(os::handleOf(file_->handle()), FileDispositionInfo, &keep,
                                    sizeof keep))
    throw FileFailure(FileOperation::Write, target_, os::lastSystemError());
  file_->close();
  committed_ = true;
  if (!replaceWaitingForOthers(WideText::from(temporary_), WideText::from(end_),
                               flush_ == Flush::Synced)) {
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
