#include "os/ThreadPlacement.h"

namespace brontel {

// Windows gives each new thread of a process the next processor in turn as its ideal one, and
// starts it on an idle processor.
void ThreadPlacement::startAway(std::thread&) noexcept {}
void ThreadPlacement::runAnywhere() noexcept {}

}  // namespace brontel
