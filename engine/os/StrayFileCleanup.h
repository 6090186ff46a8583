#pragma once

#include <string>

namespace brontel {

// Removes the temporary files of unfinished saves when a signal whose default action ends the
// process arrives (Ctrl-C, SIGTERM, SIGPIPE, a file-size limit, the real-time signals, ...);
// the signal then ends it with its usual status. Signals that the program handles or ignores
// itself are left alone. On Windows this does nothing: there a
// temporary file is deleted by the system when its last handle closes.
namespace StrayFileCleanup {
// Registers `path` for removal; returns a slot for forget(), or -1 when memory ran out.
int watch(const std::string& path) noexcept;
void forget(int slot) noexcept;
}  // namespace StrayFileCleanup

}  // namespace brontel
