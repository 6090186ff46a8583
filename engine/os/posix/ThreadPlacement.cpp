#include "os/ThreadPlacement.h"

#ifdef __linux__
#  include <pthread.h>
#  include <sched.h>

#  include <optional>
#endif

namespace brontel {

#ifdef __linux__

namespace {

// The processors that the process may run on, as when first asked.
const cpu_set_t* processProcessors() {
  static const std::optional<cpu_set_t> processors = []() -> std::optional<cpu_set_t> {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return std::nullopt;
    return set;
  }();
  return processors ? &*processors : nullptr;
}

}  // namespace

void ThreadPlacement::startAway(std::thread& thread) noexcept {
  const cpu_set_t* all = processProcessors();
  const int here = ::sched_getcpu();
  if (!all || here < 0 || !CPU_ISSET(here, all)) return;
  cpu_set_t away = *all;
  CPU_CLR(here, &away);
  if (CPU_COUNT(&away) > 0) ::pthread_setaffinity_np(thread.native_handle(), sizeof away, &away);
}

void ThreadPlacement::runAnywhere() noexcept {
  if (const cpu_set_t* all = processProcessors())
    ::pthread_setaffinity_np(::pthread_self(), sizeof *all, all);
}

#else

// macOS and the BSDs start a new thread on an idle processor.
void ThreadPlacement::startAway(std::thread&) noexcept {}
void ThreadPlacement::runAnywhere() noexcept {}

#endif

}  // namespace brontel
