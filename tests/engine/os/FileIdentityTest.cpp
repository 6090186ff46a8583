// Which file a path stands for, through symbolic and hard links.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "os/FileIdentity.h"

namespace brontel {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

TEST(FileIdentity, LinksNameTheSameFileAndCopiesAnother) {
  TempDir dir;
  const std::string file = dir.write("a.bin", "x");
  // Holds the same byte as a.bin, so an identity drawn from content would wrongly match.
  const std::string copy = dir.write("b.bin", "x");
  fs::create_symlink("a.bin", dir.file("soft"));
  fs::create_symlink("soft", dir.file("soft2"));
  fs::create_hard_link(file, dir.file("hard"));
  // The path "sub/../a.bin" below goes through this folder, so it has to exist.
  fs::create_directory(dir.file("sub"));
  const auto identity = FileIdentity::ofPath(file);
  ASSERT_TRUE(identity);
  for (const char* same : {"soft", "soft2", "hard", "sub/../a.bin"})
    EXPECT_EQ(FileIdentity::ofPath(dir.file(same)), identity) << same;
  EXPECT_NE(FileIdentity::ofPath(copy), identity);
  EXPECT_FALSE(FileIdentity::ofPath(dir.file("missing")));
  // The link itself exists, but it is followed to its missing target, which leaves no file to
  // identify.
  fs::create_symlink("missing", dir.file("dangling"));
  EXPECT_FALSE(FileIdentity::ofPath(dir.file("dangling")));
}

}  // namespace
}  // namespace brontel
