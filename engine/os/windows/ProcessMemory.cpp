#include "os/ProcessMemory.h"

namespace brontel {

// The Windows heap has no setting of a process for when it gives freed memory back.
void ProcessMemory::keepFreedMemory() noexcept {}

}  // namespace brontel
