/*
 * Looks at output paths before writing, for places and names that a generated C file or header
 * must not take.
 */
#include "OutputChecks.h"

#include <filesystem>
#include <system_error>

#include "CliMessages.h"
#include "UsageError.h"
#include "os/OutputFile.h"
#include "rules/CSyntax.h"
#include "rules/PathRules.h"

namespace brontel {

namespace fs = std::filesystem;

bool OutputChecks::isNoRegularFile(const std::string& path) {
  std::error_code error;
  const auto status = fs::status(PathRules::toFilesystem(path), error);
  // A path that does not exist yet is a fine output.
  if (!fs::exists(status)) return false;
  // fs::status follows links, so a link to a regular file passes the first test; symlink_status
  // sees the link itself.
  return !fs::is_regular_file(status) ||
         (fs::is_symlink(fs::symlink_status(PathRules::toFilesystem(path), error)) &&
          OutputFile::isStandardOutput(path));
}

void OutputChecks::checkHeaderName(const std::string& header, std::string_view fix) {
  const std::string_view shadowed = CSyntax::shadowedHeader(PathRules::native().fileName(header));
  if (!shadowed.empty())
    throw UsageError(CliMessages::usage(CliMessages::Usage::HeaderShadows, header, shadowed, fix));
}

}  // namespace brontel
