/*
 * Saves through ReplacingFile and checks both the target and the folder around it. The bytes go to
 * a temporary file beside the target, and commit() puts that file in the target's place; until
 * then the old content stays readable. Most tests therefore end by comparing the folder's entries,
 * where a leftover temporary file would show. Tests that end the process run the save in a child
 * and judge it by its wait status. Devices and standard output are written directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "FileError.h"
#include "TempDir.h"
#include "os/ReplacingFile.h"

#ifndef _WIN32
#  include <fcntl.h>
#  include <signal.h>
#  include <sys/resource.h>
#  include <sys/stat.h>
#  include <sys/wait.h>
#  include <unistd.h>

#  include "ChildProcess.h"
#endif

namespace brontel {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;

// One whole save in the order the class needs: construct, write, commit. A failure in any of the
// three leaves as an exception.
void save(const std::string& target, const std::string& bytes) {
  ReplacingFile file(target);
  file.write(bytes.data(), bytes.size());
  file.commit();
}

TEST(ReplacingFile, ReplacesOnlyOnCommitAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.write("out.c", "old");
  {
    ReplacingFile file(path);
    file.write("new", 3);
    EXPECT_EQ(readFile(path), "old");
    // The two entries are out.c and the temporary file, which goes when the block ends without a
    // commit.
    EXPECT_EQ(dir.entries().size(), 2u);
  }  // no commit
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.c"});
  save(path, "new");
  EXPECT_EQ(readFile(path), "new");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.c"});
}

TEST(ReplacingFile, TheLongestValidNameCanBeWritten) {
  TempDir dir;
  // 253 letters and ".c" make 255 bytes, the usual limit for one name. A temporary name made by
  // adding to the target's name would be too long here.
  const std::string path = dir.file(std::string(255 - 2, 'n') + ".c");
  save(path, "x");
  EXPECT_EQ(readFile(path), "x");
}

#ifndef _WIN32

TEST(ReplacingFile, FollowsASymlinkChainAndKeepsTheLinks) {
  TempDir dir;
  const std::string real = dir.write("real.c", "old");
  fs::create_directory(dir.file("sub"));
  fs::create_symlink("../real.c", dir.file("sub/middle.c"));  // relative to its own folder
  fs::create_symlink(dir.file("sub/middle.c"), dir.file("first.c"));
  save(dir.file("first.c"), "new");
  EXPECT_EQ(readFile(real), "new");
  EXPECT_TRUE(fs::is_symlink(dir.file("first.c")));
  EXPECT_TRUE(fs::is_symlink(dir.file("sub/middle.c")));
  // The three are real.c, sub and first.c, so no temporary file is left beside them.
  EXPECT_EQ(dir.entries().size(), 3u);

  fs::create_symlink("made.c", dir.file("dangling.c"));  // a link to nothing yet
  save(dir.file("dangling.c"), "made");
  EXPECT_EQ(readFile(dir.file("made.c")), "made");
  EXPECT_TRUE(fs::is_symlink(dir.file("dangling.c")));

  // A link to itself never reaches a file, so resolving it must end in an error and not go round
  // forever.
  fs::create_symlink("loop.c", dir.file("loop.c"));
  try {
    save(dir.file("loop.c"), "x");
    FAIL() << "no exception";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.operation(), FileOperation::Create);
    EXPECT_EQ(failure.code(), std::errc::too_many_symbolic_link_levels);
  }
}

TEST(ReplacingFile, DeviceIsWrittenInPlace) {
  // Renaming a temporary file over the device would turn /dev/null into a regular file, which the
  // check below would notice.
  save("/dev/null", "bytes");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(ReplacingFile, ReadOnlyTargetIsRefusedAndKept) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempDir dir;
  const std::string path = dir.write("ro.c", "old");
  fs::permissions(path, fs::perms(0444));
  // The constructor already throws, before a byte is written. A rename alone would not notice the
  // mode, since it needs write permission on the folder and not on the file.
  EXPECT_THROW(ReplacingFile{path}, FileFailure);
  EXPECT_EQ(readFile(path), "old");
}

TEST(ReplacingFile, FailedRenameRemovesTheTemporaryFileAndNamesTheTarget) {
  TempDir dir;
  const std::string path = dir.file("out.c");
  ReplacingFile file(path);
  file.write("x", 1);
  fs::create_directories(dir.file("out.c/inside"));  // a folder took the name meanwhile
  try {
    file.commit();
    FAIL() << "no exception";
  } catch (const FileFailure& failure) {
    const FileError error(failure);
    // The message must begin with the target's path, not the temporary file's; rfind with position
    // 0 tests only the start of the text.
    EXPECT_EQ(std::string(error.what()).rfind("Datei \"" + path + "\" kann nicht erstellt", 0), 0u)
        << error.what();
  }
  // The one entry is now the folder. `file` is still alive here, so the failed commit itself
  // removed the temporary file, not the destructor.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.c"});
}

TEST(ReplacingFile, KeepsModeOwnerAndGroup) {
  TempDir dir;
  const std::string path = dir.write("asset.c", "old");
  ::chmod(path.c_str(), 0640);
  const bool root = geteuid() == 0;
  if (root) {
    // Only root may give a file to another user, so the foreign owner and group are tested only
    // then.
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
  }
  save(path, "new");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
  } else {
    EXPECT_EQ(info.st_uid, geteuid());
  }
}

using testing::inChild;

// Each signal whose default action ends the process, with 40 saves under way: half written,
// half finished and waiting for their commit.
TEST(ReplacingFile, SignalsRemoveTheTemporaryFilesAndEndTheProcessAsUsual) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                  SIGPROF, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    const std::string path = dir.write("out.c", "old");
    const int status = inChild([&] {
      std::vector<std::unique_ptr<ReplacingFile>> files;
      for (int i = 0; i < 40; ++i) {
        // All 40 share one target, so each needs a temporary name of its own.
        files.push_back(std::make_unique<ReplacingFile>(path));
        files.back()->write("half", 4);
        // Odd numbers are finished but not committed, which gives 20 files in each state.
        if (i % 2) files.back()->finish();
      }
      ::kill(getpid(), sig);
    });
    // The child must die from the signal itself; a handler that cleaned up and then called exit
    // would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.c"});
  }
}

TEST(ReplacingFile, FileSizeLimitKillsWithoutLeavingTheTemporaryFile) {
  TempDir dir;
  const std::string path = dir.write("out.bin", "old");
  const int status = inChild([&] {
    // The block of 8192 bytes is twice this limit. Writing past it raises SIGXFSZ, whose default
    // action ends the process.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    ReplacingFile file(path);
    const std::string block(8192, 'x');
    file.write(block.data(), block.size());
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.bin"});
}

TEST(ReplacingFile, StandardOutputThroughALinkIsWrittenWhereItGoes) {
  TempDir dir;
  const std::string path = dir.write("captured", "before|");
  const int status = inChild([&] {
    // With O_APPEND the new bytes land after "before|"; the file is not truncated when opened.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ::dup2(fd, STDOUT_FILENO);
    save("/dev/stdout", "after");
    // Ends the child at once with the status checked below, without running destructors or exit
    // handlers.
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Both parts in one file show that the save wrote to the open standard output and did not
  // replace the captured file.
  EXPECT_EQ(readFile(path), "before|after");
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

#endif

}  // namespace
}  // namespace brontel
