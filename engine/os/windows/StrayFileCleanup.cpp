/*
 * Registers nothing here: watch returns -1 and forget does nothing.
 */
#include "os/StrayFileCleanup.h"

namespace brontel {

int StrayFileCleanup::watch(const std::string&) noexcept { return -1; }
void StrayFileCleanup::forget(int) noexcept {}

}  // namespace brontel
