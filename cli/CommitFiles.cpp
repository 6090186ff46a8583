/*
 * Puts finished files in place one by one, keeping a quoted list of those done so that a failure
 * part-way can report it.
 */
#include "CommitFiles.h"

#include "CliMessages.h"
#include "CommandFailure.h"
#include "FileError.h"

namespace brontel {

void commitFiles(const std::vector<std::pair<ReplacingFile*, std::string>>& files) {
  std::string committed;
  for (const auto& [file, path] : files) {
    try {
      file->commit();
    } catch (const FileFailure& failure) {
      if (committed.empty()) throw;
      throw CommandFailure(FileError(failure).message(Messages::Language::English) + "\n" +
                           CliMessages::usage(CliMessages::Usage::AlreadyReplaced, committed));
    }
    // Added only once commit() has returned, so the failing file is not listed.
    committed += (committed.empty() ? "'" : ", '") + path + "'";
  }
}

}  // namespace brontel
