#pragma once

#include <string>
#include <vector>

namespace brontel {

// A file of a folder's tree, by its path relative to the folder and the path to open it by.
struct FolderFile {
  std::string path;  // relative, with "/" between the parts, as an index names it
  std::string file;  // the folder as given, then the relative path
};

// Every regular file under a folder and its subfolders, sorted by the bytes of the relative
// paths, so that the order depends on no listing order, locale or platform. Names that begin
// with "." are left out with all below them; a symlink to a file counts as that file; a
// symlinked folder is not entered. Throws FileFailure (Open) where the folder or a part of it
// cannot be read, or a symlink leads nowhere.
class AssetFolder {
 public:
  explicit AssetFolder(const std::string& folder);

  const std::vector<FolderFile>& files() const noexcept { return files_; }
  // The folder and every subfolder walked, as paths to open: a build reruns when one changes.
  const std::vector<std::string>& folders() const noexcept { return folders_; }

 private:
  std::vector<FolderFile> files_;
  std::vector<std::string> folders_;
};

}  // namespace brontel
