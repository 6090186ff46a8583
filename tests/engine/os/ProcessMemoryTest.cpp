// Memory that a command frees stays with its process, blocks of a few MiB included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "os/ProcessMemory.h"

#ifdef __GLIBC__
#  include <malloc.h>
#  include <sys/wait.h>
#  include <unistd.h>
#endif

namespace brontel {
namespace {

#ifdef __GLIBC__
// In a child, so that the setting stays out of the other tests: 0 where a freed block of nearly
// the largest size stayed in the heap, else which check failed.
int freedBlockStays() {
  ProcessMemory::keepFreedMemory();
  const struct mallinfo2 before = ::mallinfo2();
  void* const block = std::malloc(ProcessMemory::kLargestHeapBlock - 64 * 1024);
  if (block == nullptr) return 1;
  std::memset(block, 1, ProcessMemory::kLargestHeapBlock - 64 * 1024);
  const struct mallinfo2 held = ::mallinfo2();
  std::free(block);
  const struct mallinfo2 after = ::mallinfo2();
  if (held.hblks != before.hblks) return 2;  // mapped of its own
  if (after.arena < held.arena) return 3;    // the heap gave it back
  return 0;
}
#endif

TEST(ProcessMemory, AFreedBlockOfAFewMiBStaysWithTheProcess) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only glibc's own heap takes the setting";
#else
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) ::_exit(freedBlockStays());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no memory, 2: mapped of its own, 3: given back";
#endif
}

}  // namespace
}  // namespace brontel
