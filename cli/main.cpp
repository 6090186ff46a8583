#include <iostream>
#include <string>
#include <vector>

#include "CliApp.h"

#ifdef _WIN32
#  include <windows.h>

// The arguments as Windows has them, in UTF-8 like every name in Brontel: any file name works,
// whatever the ANSI code page.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), size, nullptr, nullptr);
    args.push_back(std::move(arg));
  }
  return brontel::CliApp::run(args, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return brontel::CliApp::run(args, std::cout, std::cerr);
}
#endif
