// Where a thread made to share out work first runs: away from its maker's processor, and on every
// processor of the process once it lets itself.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "os/ThreadPlacement.h"

#ifdef __linux__
#  include <pthread.h>
#  include <sched.h>
#endif

namespace brontel {
namespace {

TEST(ThreadPlacement, AThreadSentAwayKeepsOffOneProcessorUntilItRunsAnywhere) {
#ifndef __linux__
  GTEST_SKIP() << "only Linux starts a new thread behind its maker";
#else
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "the process may run on one processor only";
  std::atomic<bool> sent = false;
  cpu_set_t away, anywhere;
  std::thread thread([&] {
    while (!sent) std::this_thread::yield();
    ::pthread_getaffinity_np(::pthread_self(), sizeof away, &away);
    ThreadPlacement::runAnywhere();
    ::pthread_getaffinity_np(::pthread_self(), sizeof anywhere, &anywhere);
  });
  ThreadPlacement::startAway(thread);
  sent = true;
  thread.join();
  cpu_set_t both;
  CPU_AND(&both, &away, &all);
  EXPECT_TRUE(CPU_EQUAL(&both, &away)) << "sent to a processor the process may not use";
  EXPECT_EQ(CPU_COUNT(&away), CPU_COUNT(&all) - 1);
  EXPECT_TRUE(CPU_EQUAL(&anywhere, &all));
#endif
}

}  // namespace
}  // namespace brontel
