#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace brontel::testing {

// What a firmware build compiles the generated C with, and where the stand-in library headers are.
inline constexpr const char* kWarnings = " -Wall -Wextra -pedantic -Werror";
inline constexpr const char* kLibrary = " -I" BRONTEL_SOURCE_DIR "/examples/firmware/lib";

// Whether the shell finds the program that `command` starts with.
inline bool present(const std::string& command) {
  const std::string program = command.substr(0, command.find(' '));
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` through the shell; its exit status, or -1 where it did not exit.
inline int run(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace brontel::testing

// The one rule for a compiler or tool a test needs: skipped where it is missing, but in CI,
// which must have every one, a failure.
#define BRONTEL_NEEDS(command)                                   \
  if (!::brontel::testing::present(command)) {                   \
    if (std::getenv("CI")) FAIL() << (command) << " is missing"; \
    GTEST_SKIP() << (command) << " is missing";                  \
  }
