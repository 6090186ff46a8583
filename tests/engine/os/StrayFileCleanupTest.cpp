// The watch of unfinished saves on a signal in a child process: the watched files go, those
// forgotten stay, and the signal ends the child as it would have without the watch.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ChildProcess.h"
#include "TempDir.h"
#include "os/StrayFileCleanup.h"

namespace brontel {
namespace {

using testing::inChild;
using testing::TempDir;

TEST(StrayFileCleanup, ASignalRemovesTheWatchedFilesAndEndsTheProcessAsUsual) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGUSR1, SIGRTMIN}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    const std::string watched = dir.write(".brontel-a", "x");
    const std::string forgotten = dir.write(".brontel-b", "y");
    const int status = inChild([&] {
      StrayFileCleanup::watch(watched);
      StrayFileCleanup::forget(StrayFileCleanup::watch(forgotten));
      ::kill(getpid(), sig);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_FALSE(std::filesystem::exists(watched));
    EXPECT_TRUE(std::filesystem::exists(forgotten));
  }
}

// A signal that the program ignores stays ignored: the watch neither ends it nor removes files.
TEST(StrayFileCleanup, AnIgnoredSignalStaysIgnored) {
  TempDir dir;
  const std::string watched = dir.write(".brontel-c", "x");
  const int status = inChild([&] {
    ::signal(SIGUSR2, SIG_IGN);
    StrayFileCleanup::watch(watched);
    ::kill(getpid(), SIGUSR2);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), testing::kChildDone);
  EXPECT_TRUE(std::filesystem::exists(watched));
}

}  // namespace
}  // namespace brontel
