/*
 * Builds small trees in temporary folders and checks what AssetFolder lists: the files with their
 * relative and full paths, and the folders it went through. What cannot be listed must end in a
 * FileFailure from the constructor. Symbolic links take part in both tests: to a file, to a folder
 * and to nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "os/AssetFolder.h"
#include "stream/FileFailure.h"

namespace brontel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::vector<std::string> pathsOf(const AssetFolder& folder) {
  std::vector<std::string> paths;
  for (const FolderFile& file : folder.files()) paths.push_back(file.path);
  return paths;
}

TEST(AssetFolder, TakesEveryFileByTheBytesOfItsPathLeavingDotNamesOut) {
  TempDir dir;
  for (const char* folder : {"assets/img/deep", "assets/.git/objects", "assets/Z"})
    fs::create_directories(dir.path() / folder);
  for (const char* file :
       {"assets/b.bin", "assets/img/deep/x.wav", "assets/img/a.bmp", "assets/Z/\xC3\xA4.jpg",
        "assets/.gitkeep", "assets/.git/objects/1", "assets/img/.hidden.bmp", "assets/a-b"})
    std::ofstream(dir.path() / file) << "x";
  fs::create_symlink("img/a.bmp", dir.path() / "assets/link.bmp");
  fs::create_symlink("img", dir.path() / "assets/linked folder");
  const std::string root = dir.file("assets");
  const AssetFolder folder(root);
  // Byte order puts "Z" (0x5A) before "a" (0x61), so the capital comes first. The link to a file
  // is listed under its own name, while "linked folder" appears neither here nor among the
  // folders.
  EXPECT_EQ(pathsOf(folder), (std::vector<std::string>{"Z/\xC3\xA4.jpg", "a-b", "b.bin",
                                                       "img/a.bmp", "img/deep/x.wav", "link.bmp"}));
  EXPECT_EQ(folder.files().front().file, root + "/Z/\xC3\xA4.jpg");
  EXPECT_EQ(folder.folders(),
            (std::vector<std::string>{root, root + "/Z", root + "/img", root + "/img/deep"}));
  // The folder as typed, with its "/": the paths to open keep it.
  EXPECT_EQ(AssetFolder(root + "/").files().front().file, root + "/Z/\xC3\xA4.jpg");
}

TEST(AssetFolder, RefusesWhatIsNoFolderAndALinkToNothing) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  fs::create_directories(dir.path() / "assets");
  fs::create_symlink("gone.bmp", dir.path() / "assets/broken.bmp");
  for (const std::string& path : {dir.file("missing"), dir.file("file"), dir.file("assets")}) {
    try {
      AssetFolder folder(path);
      ADD_FAILURE() << path;
    } catch (const FileFailure& failure) {
      EXPECT_EQ(failure.operation(), FileOperation::Open);
      // For "assets" the folder itself exists, so the failure must name the broken link inside it;
      // the other two name the path as given.
      EXPECT_EQ(failure.path(), path == dir.file("assets") ? path + "/broken.bmp" : path);
    }
  }
}

}  // namespace
}  // namespace brontel
