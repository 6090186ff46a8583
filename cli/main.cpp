#include <iostream>
#include <string>
#include <vector>

#include "CliApp.h"
#include "os/ProcessMemory.h"

#ifdef _WIN32
#  include "os/WideText.h"

// The arguments as Windows has them, in UTF-8 like every name in Brontel: any file name works,
// whatever the ANSI code page.
int wmain(int argc, wchar_t** argv) {
  // Every command ends soon after its last allocation.
  brontel::ProcessMemory::keepFreedMemory();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(brontel::WideText::toUtf8(argv[i]));
  return brontel::CliApp::run(args, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
  // Every command ends soon after its last allocation.
  brontel::ProcessMemory::keepFreedMemory();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return brontel::CliApp::run(args, std::cout, std::cerr);
}
#endif
