/*
 * Walks a folder's tree once, in the constructor, and leaves two sorted lists of paths. A failed
 * step of the walk goes through fail(), with the path reached last.
 */
#include "os/AssetFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "rules/PathRules.h"
#include "stream/FileFailure.h"

namespace brontel {

namespace fs = std::filesystem;

namespace {

// The folder as given, with one "/" before what follows it.
std::string withSeparator(std::string folder) {
  // Either separator counts, so on Windows a folder ending in a backslash gets no second one.
  if (!folder.ends_with('/') && !folder.ends_with(static_cast<char>(fs::path::preferred_separator)))
    folder += '/';
  return folder;
}

// `otherwise` serves where the system reports no error but the answer is still no, as for a plain
// file given as the folder.
[[noreturn]] void fail(const std::string& path, std::error_code error, std::errc otherwise) {
  throw FileFailure(FileOperation::Open, path, error ? error : std::make_error_code(otherwise));
}

// "img/logo.bmp": with "/" on every platform.
std::string relativePath(const fs::path& path, const fs::path& root) {
  // Purely lexical: no symlink is resolved, so a linked file keeps its name under the root.
  const std::u8string text = path.lexically_relative(root).generic_u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

AssetFolder::AssetFolder(const std::string& folder) {
  const fs::path root = PathRules::toFilesystem(folder);
  std::error_code error;
  if (!fs::is_directory(root, error)) fail(folder, error, std::errc::not_a_directory);
  const std::string prefix = withSeparator(folder);
  folders_.push_back(folder);
  std::string last = folder;  // where a failure of the walk is reported
  fs::recursive_directory_iterator walk(root, fs::directory_options::none, error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    const fs::directory_entry& entry = *walk;
    const std::string relative = relativePath(entry.path(), root);
    last = prefix + relative;
    if (entry.path().filename().u8string().starts_with(u8".")) {
      // Without this the walk would still go down into a hidden folder after the `continue`.
      walk.disable_recursion_pending();
      continue;
    }
    // Follows symlinks, so a link that leads nowhere does not exist here and fails below.
    const fs::file_status status = entry.status(error);
    if (!fs::exists(status)) fail(last, error, std::errc::no_such_file_or_directory);
    // The loop also stops on `error`, so none may be left over from the query.
    error.clear();
    if (fs::is_directory(status)) {
      // A symlinked folder is not entered: the walk does not follow it.
      if (!entry.is_symlink(error)) folders_.push_back(last);
    } else if (fs::is_regular_file(status)) {
      files_.push_back({relative, last});
    }
  }
  if (error) fail(last, error, std::errc::io_error);
  std::sort(files_.begin(), files_.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.path < b.path; });
  // The folder itself, pushed before the walk, stays first.
  std::sort(folders_.begin() + 1, folders_.end());
}

}  // namespace brontel
