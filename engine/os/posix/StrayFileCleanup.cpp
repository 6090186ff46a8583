#include "os/StrayFileCleanup.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace brontel {

namespace {

// Every catchable signal whose default action ends the process, real-time signals included.
constexpr int kSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

template <typename Each>
void forEachSignal(Each each) {
  for (int signal : kSignals) each(signal);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
#endif
}

// A path to remove, published to the handler by `inUse`.
struct Slot {
  char* path = nullptr;
  std::atomic<bool> inUse{false};
};
static_assert(std::atomic<bool>::is_always_lock_free);

// The handler reads only these; they change only while the signals are blocked in this thread.
std::atomic<Slot*> slots{nullptr};
std::atomic<std::size_t> slotCount{0};

extern "C" void removeStrayFiles(int signal) {
  Slot* const table = slots.load(std::memory_order_acquire);
  const std::size_t count = slotCount.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].inUse.load(std::memory_order_acquire)) ::unlink(table[i].path);
  }
  // The handler was reset to the default on entry, so this ends the process as the signal does.
  ::raise(signal);
}

void installOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    forEachSignal([](int signal) {
      struct sigaction current {};
      if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
      struct sigaction action {};
      action.sa_handler = removeStrayFiles;
      action.sa_flags = SA_RESETHAND | SA_NODEFER;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
    });
  });
}

// Keeps the handler out while the table changes.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigemptyset(&all);
    forEachSignal([&](int signal) { sigaddset(&all, signal); });
    ::pthread_sigmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

std::mutex slotsLock;
std::vector<std::unique_ptr<Slot[]> > retired;  // earlier tables, kept for a handler still in one

}  // namespace

int StrayFileCleanup::watch(const std::string& path) noexcept {
  installOnce();
  std::lock_guard lock(slotsLock);
  SignalsBlocked blocked;
  Slot* table = slots.load();
  std::size_t count = slotCount.load();
  std::size_t slot = 0;
  while (slot < count && (table[slot].inUse.load() || table[slot].path)) ++slot;
  try {
    if (slot == count) {
      const std::size_t grown = count == 0 ? 16 : count * 2;
      auto bigger = std::make_unique<Slot[]>(grown);
      for (std::size_t i = 0; i < count; ++i) {
        bigger[i].path = table[i].path;
        bigger[i].inUse.store(table[i].inUse.load());
      }
      if (table) retired.emplace_back(table);
      table = bigger.release();
      slots.store(table, std::memory_order_release);
      slotCount.store(grown, std::memory_order_release);
    }
    table[slot].path = ::strdup(path.c_str());
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (!table[slot].path) return -1;
  table[slot].inUse.store(true, std::memory_order_release);
  return static_cast<int>(slot);
}

void StrayFileCleanup::forget(int slot) noexcept {
  if (slot < 0) return;
  std::lock_guard lock(slotsLock);
  SignalsBlocked blocked;
  Slot& entry = slots.load()[slot];
  entry.inUse.store(false, std::memory_order_release);
  std::free(entry.path);
  entry.path = nullptr;
}

}  // namespace brontel
