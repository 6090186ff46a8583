#pragma once

#include <thread>

namespace brontel {

// Where a new thread first runs. Linux queues a new thread on the processor of the thread that
// made it, and a maker that stays busy holds it back until its time slice ends, for up to a few
// milliseconds: a thread made to share out work would start once the work is done.
class ThreadPlacement {
 public:
  // Sends `thread`, made just now by the calling thread and not yet detached, to start on another
  // of the process's processors, where it has one; nothing where the system places new threads
  // well of itself.
  static void startAway(std::thread& thread) noexcept;
  // Lets the calling thread run on every processor of the process again; a thread sent away calls
  // it as it starts. Where it runs before its maker sends it away, it keeps away from that one
  // processor.
  static void runAnywhere() noexcept;
};

}  // namespace brontel
