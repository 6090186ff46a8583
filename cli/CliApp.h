#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brontel {

// brontel-cli: the engine's two directions for scripts and build systems.
namespace CliApp {
enum Status { kOk = 0, kFileError = 1, kUsageError = 2 };

// Runs one command; messages and help go to `out` and `err`, the converted data to the file
// named by -o or to standard output.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
}  // namespace CliApp

}  // namespace brontel
