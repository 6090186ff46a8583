// Must not compile: a usage error shown with one of its two values missing.
#include "CliMessages.h"

int main() {
  return static_cast<int>(
      brontel::CliMessages::usage(brontel::CliMessages::Usage::SameFile, "a").size());
}
