#include "os/ProcessMemory.h"

#include <cstdlib>  // names the C library

#ifdef __GLIBC__
#  include <malloc.h>
#  include <pthread.h>
#endif

namespace brontel {

void ProcessMemory::keepFreedMemory() noexcept {
#ifdef __GLIBC__
  // A block above the threshold is mapped of its own and unmapped when freed; the heap's top is
  // given back once it exceeds the trim threshold. Setting them also stops glibc from moving them.
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // It keeps 40 MiB of the stacks of ended threads: five of the default 8 MiB, fewer than a
  // sweep's threads, and unmaps the others.
  pthread_attr_t threads;
  if (::pthread_attr_init(&threads) != 0) return;
  if (::pthread_attr_setstacksize(&threads, kThreadStack) == 0)
    ::pthread_setattr_default_np(&threads);
  ::pthread_attr_destroy(&threads);
#endif
}

}  // namespace brontel
