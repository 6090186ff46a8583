/*
 * Saves listings and held bytes to real files and checks the file content, the error raised and
 * what is left in the folder. Held bytes are released by a successful save and kept by a failed
 * one, so the user can try another target. A failed save must also leave the old target as it was.
 * The last tests need POSIX permissions, fork and resource limits, and are left out on Windows.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FileError.h"
#include "SaveResults.h"
#include "TempDir.h"
#include "ctext/Listing.h"

#ifndef _WIN32
#  include <signal.h>
#  include <sys/resource.h>
#  include <sys/wait.h>
#  include <unistd.h>
#endif

namespace brontel {
namespace {

using testing::readFile;
using testing::TempDir;

// renew() makes the buffer present even when no bytes follow. That is how an empty asset, which
// saves as an empty file, differs from having nothing to save.
HeldBytes heldOf(const std::string& bytes) {
  HeldBytes held;
  held.renew();
  held.append({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return held;
}

TEST(SaveListing, WritesEveryLineWithCrLfAndNoOtherBytes) {
  TempDir dir;
  Listing listing;
  // The bytes above 0x7F must come out one for one, without conversion to another encoding.
  for (const char* line : {"//--", "", "0x00,0xFF,", "\xE4\xF6\xFC"}) listing.append(line);
  const std::string path = dir.file("out.c");
  SaveListing(listing, path);
  EXPECT_EQ(readFile(path), "//--\r\n\r\n0x00,0xFF,\r\n\xE4\xF6\xFC\r\n");
  SaveListing(listing, path);  // the listing is unchanged and can be saved again
  EXPECT_EQ(readFile(path), "//--\r\n\r\n0x00,0xFF,\r\n\xE4\xF6\xFC\r\n");
}

TEST(SaveListing, EmptyListingGivesAnEmptyFileReplacingTheOldOne) {
  TempDir dir;
  const std::string path = dir.write("out.c", "old longer content");
  SaveListing(Listing(), path);
  EXPECT_EQ(readFile(path), "");
  // The folder listing also shows that no helper file stays behind.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.c"});
}

TEST(SaveHeldBytes, WritesTheBytesThenReleasesThem) {
  TempDir dir;
  // 77 bytes more than one chunk, so the save has to cross a chunk boundary.
  const std::string bytes = testing::randomBytes(ByteChunks::kChunkBytes + 77);
  HeldBytes held = heldOf(bytes);
  const std::string path = dir.file("out.bmp");
  SaveHeldBytes(held, path);
  EXPECT_EQ(readFile(path), bytes);
  EXPECT_FALSE(held.present());
  EXPECT_EQ(held.count(), 0u);
}

TEST(SaveHeldBytes, EmptyBufferGivesAnEmptyFile) {
  TempDir dir;
  HeldBytes held = heldOf("");
  SaveHeldBytes(held, dir.file("empty.bin"));
  EXPECT_EQ(readFile(dir.file("empty.bin")), "");
  EXPECT_FALSE(held.present());
}

// Covers a buffer that never held anything and one emptied by an earlier save. The refusal comes
// before the target is touched: the existing file keeps its content and the new one is not
// created.
TEST(SaveHeldBytes, WithoutHeldBytesRefusesAndLeavesTheTargetAlone) {
  TempDir dir;
  const std::string existing = dir.write("keep.bin", "precious");
  HeldBytes never;
  HeldBytes saved = heldOf("ab");
  SaveHeldBytes(saved, dir.file("first.bin"));
  for (HeldBytes* held : {&never, &saved}) {
    try {
      SaveHeldBytes(*held, existing);
      FAIL() << "no exception";
    } catch (const FileError& error) {
      EXPECT_EQ(error.kind(), FileError::Kind::NothingToSave);
    }
    EXPECT_THROW(SaveHeldBytes(*held, dir.file("new.bin")), FileError);
  }
  EXPECT_EQ(readFile(existing), "precious");
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.bin")));
}

TEST(SaveResults, UncreatableTargetGivesTheCreateMessageAndKeepsTheBytes) {
  TempDir dir;
  HeldBytes held = heldOf("xyz");
  const std::string missingFolder = dir.file("no/such/out.bin");
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c : {Case{missingFolder, testing::posixReason(ENOENT)},
                        Case{dir.path().string(), testing::posixReason(EISDIR)}}) {
    try {
      SaveHeldBytes(held, c.path);
      FAIL() << "no exception for " << c.path;
    } catch (const FileFailure& failure) {
      const FileError error(failure);
      EXPECT_EQ(error.kind(), FileError::Kind::Create);
      EXPECT_TRUE(testing::isMessage(
          error.what(), "Datei \"" + c.path + "\" kann nicht erstellt werden. ", c.reason))
          << error.what();
    }
    // Both cases use the same buffer, so the second also proves that the first failure released
    // nothing.
    EXPECT_EQ(held.count(), 3u);
    EXPECT_THROW(SaveListing(Listing(), c.path), FileFailure);
  }
}

#ifndef _WIN32

TEST(SaveResults, ReplacedFileKeepsItsPermissions) {
  TempDir dir;
  const std::string path = dir.write("asset.c", "old");
  // 0640 differs from the 0644 a new file gets under the common umask of 022, so a target
  // recreated with default rights would be noticed.
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  Listing listing;
  listing.append("new");
  SaveListing(listing, path);
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

// Saves in a child process whose file size is capped, so the write fails for real (EFBIG).
TEST(SaveResults, FailedWriteKeepsTheOldFileAndLeavesNoStrayFiles) {
  TempDir dir;
  const std::string path = dir.write("out.bin", "old content");
  // The limit holds for the whole process and an unprivileged one cannot raise its hard limit
  // again, so it is set in a child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ would kill the child at the limit; ignored, it lets the write fail with
    // EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The exit code tells the parent which check failed: 10 if the first save threw nothing, 11
    // for a wrong kind, text or lost bytes, 12 if the listing was saved despite the limit.
    int status = 10;
    HeldBytes held = heldOf(std::string(ByteChunks::kChunkBytes * 2, 'n'));
    try {
      SaveHeldBytes(held, path);
    } catch (const FileFailure& failure) {
      const FileError error(failure);
      const bool reasonShown =
          std::string(error.what()) ==
          "Datei \"" + path + "\" kann nicht geschrieben werden. File too large";
      status = error.kind() == FileError::Kind::Write && reasonShown && held.present() ? 0 : 11;
    }
    Listing listing;
    // 200 KiB in one line, well over the 64 KiB limit.
    listing.append(std::string(200 * 1024, 'c'));
    try {
      SaveListing(listing, path);
      status = 12;
    } catch (const FileFailure&) {
    }
    // _exit skips destructors and exit handlers, so the child's copies of dir and of the test
    // framework's state are not torn down.
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Fails if a signal ended the child, in which case there is no exit code to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(path), "old content");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.bin"});
}

#endif

}  // namespace
}  // namespace brontel
