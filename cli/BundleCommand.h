#pragma once

#include <ostream>

#include "CliCommand.h"

namespace brontel {

// brontel-cli bundle: every file under DIR into one C file with its header and an index by
// path. Everything is checked before anything is written, and nothing replaces a file until
// all of it is written.
void runBundle(const CliCommand& command, std::ostream& err);

}  // namespace brontel
