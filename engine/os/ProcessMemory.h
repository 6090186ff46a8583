#pragma once

namespace brontel {

// How the process's heap gives memory back to the system.
class ProcessMemory {
 public:
  // Keeps memory that is freed, blocks of up to a few MiB included, for the process's next
  // allocations until it exits, instead of giving it back to the system at once: for a command
  // that ends within milliseconds, giving it back costs more than it saves. Each block given back
  // must be dropped from the view of every processor whose thread touched it, which stops them
  // all: after a sweep in threads, that is a tenth of the command's time. The stacks of threads
  // are kept too: they are made as small as Windows makes them, so that the C library's store of
  // the stacks of ended threads holds every one. Peak memory is the same. Nothing where the C
  // library does not take such settings.
  static void keepFreedMemory() noexcept;

  // The largest block that comes from the heap once freed memory is kept, and a thread's stack.
  static constexpr unsigned long kLargestHeapBlock = 4ul << 20;
  static constexpr unsigned long kThreadStack = 1ul << 20;
};

}  // namespace brontel
