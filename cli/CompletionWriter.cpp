// Writes brontel-cli's bash completion from its table of options, at build time.
#include <fstream>
#include <iostream>

#include "CliOptions.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brontel-completion FILE\n";
    return 2;
  }
  std::ofstream script(argv[1], std::ios::binary | std::ios::trunc);
  script << brontel::CliOptions::bashCompletion();
  script.close();
  if (!script) {
    std::cerr << "brontel-completion: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
