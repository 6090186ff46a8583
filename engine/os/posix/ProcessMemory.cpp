#include "os/ProcessMemory.h"

#include <cstdlib>  // names the C library

#ifdef __GLIBC__
#  include <malloc.h>
#endif

namespace brontel {

void ProcessMemory::keepFreedMemory() noexcept {
#ifdef __GLIBC__
  // A block above the threshold is mapped of its own and unmapped when freed; the heap's top is
  // given back once it exceeds the trim threshold. Setting them also stops glibc from moving them.
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace brontel
