/*
 * Keeps a fixed table of paths that a signal handler unlinks before the signal ends the process.
 * watch() installs the handlers on its first call that gets past the length check, then fills a
 * slot; forget() frees it.
 */
#include "os/StrayFileCleanup.h"

#ifndef _WIN32
#  include <signal.h>
#  include <unistd.h>

#  include <atomic>
#  include <climits>
#  include <cstring>
#  include <mutex>
#endif

namespace brontel {

#ifdef _WIN32

int StrayFileCleanup::watch(const std::string&) noexcept { return -1; }
void StrayFileCleanup::forget(int) noexcept {}

#else

namespace {

constexpr int kSlots = 16;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

// Only plain arrays and lock-free atomics: the handler may run between any two instructions.
char paths[kSlots][PATH_MAX];
std::atomic<bool> inUse[kSlots];
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void removeStrayFiles(int signal) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (inUse[slot].load(std::memory_order_acquire)) ::unlink(paths[slot]);
  }
  // The handler was reset to the default on entry, so this ends the process as the signal does.
  ::raise(signal);
}

void installOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : kSignals) {
      struct sigaction current {};
      if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = removeStrayFiles;
      // SA_NODEFER leaves the signal unblocked inside the handler, so that its raise() acts at
      // once.
      action.sa_flags = SA_RESETHAND | SA_NODEFER;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
    }
  });
}

// Guards `taken`, which only watch() and forget() use; the handler cannot wait for a lock and
// reads `inUse` instead.
std::mutex slotsLock;
bool taken[kSlots];

}  // namespace

int StrayFileCleanup::watch(const std::string& path) noexcept {
  // PATH_MAX counts the closing null, so a path of PATH_MAX - 1 bytes just fits.
  if (path.size() >= PATH_MAX) return -1;
  installOnce();
  std::lock_guard lock(slotsLock);
  for (int slot = 0; slot < kSlots; ++slot) {
    if (taken[slot]) continue;
    taken[slot] = true;
    std::memcpy(paths[slot], path.c_str(), path.size() + 1);
    // Set after the copy: a handler that sees true also sees the whole path, not half a name.
    inUse[slot].store(true, std::memory_order_release);
    return slot;
  }
  return -1;
}

void StrayFileCleanup::forget(int slot) noexcept {
  if (slot < 0) return;
  std::lock_guard lock(slotsLock);
  inUse[slot].store(false, std::memory_order_release);
  taken[slot] = false;
}

#endif

}  // namespace brontel
