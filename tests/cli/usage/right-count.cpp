// Compiles: the control for the two that must not, with the same flags.
#include "CliMessages.h"

int main() {
  return static_cast<int>(
      brontel::CliMessages::usage(brontel::CliMessages::Usage::SameFile, "a", "b").size());
}
