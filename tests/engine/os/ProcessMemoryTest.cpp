// Memory that a command frees stays with its process: blocks of a few MiB, and the stacks of
// threads that have ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "os/ProcessMemory.h"

#ifdef __GLIBC__
#  include <malloc.h>
#  include <pthread.h>
#  include <sys/wait.h>
#  include <unistd.h>
#endif

// Only glibc's own heap takes the settings: the sanitizer's allocator takes none.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#  define BRONTEL_TAKES_SETTINGS 1
#endif

namespace brontel {
namespace {

#ifdef BRONTEL_TAKES_SETTINGS
// 0 where a freed block of nearly the largest size stayed in the heap, else which check failed.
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

// 0 where a new thread's stack is as small as Windows makes it, so that the C library keeps the
// stacks of every thread of a sweep once they end.
int stacksAreSmall() {
  ProcessMemory::keepFreedMemory();
  std::size_t size = 0;
  std::thread([&] {
    pthread_attr_t own;
    if (::pthread_getattr_np(::pthread_self(), &own) != 0) return;
    ::pthread_attr_getstacksize(&own, &size);
    ::pthread_attr_destroy(&own);
  }).join();
  return size == ProcessMemory::kThreadStack ? 0 : 1;
}

// Runs `check` in a child, so that the settings stay out of the other tests: what it returns.
int inChild(int (*check)()) {
  const pid_t child = ::fork();
  if (child == -1) return -1;
  if (child == 0) ::_exit(check());
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status);
}
#endif

TEST(ProcessMemory, AFreedBlockOfAFewMiBAndTheStacksOfThreadsStayWithTheProcess) {
#ifndef BRONTEL_TAKES_SETTINGS
  GTEST_SKIP() << "only glibc's own heap takes the settings";
#else
  EXPECT_EQ(inChild(freedBlockStays), 0) << "1: no memory, 2: mapped of its own, 3: given back";
  EXPECT_EQ(inChild(stacksAreSmall), 0) << "a thread's stack is larger";
#endif
}

}  // namespace
}  // namespace brontel
