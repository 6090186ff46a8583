#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brontel::testing {

// The status with which a child that returns from its work exits.
inline constexpr int kChildDone = 100;

// Runs `work` in a child process, without a core file, and returns its wait status.
template <typename Work>
int inChild(Work work) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    work();
    _exit(kChildDone);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace brontel::testing
