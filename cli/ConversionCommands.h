#pragma once

#include <ostream>

#include "CliCommand.h"

namespace brontel {

// brontel-cli to-c: every INPUT into its C text (and header), checked before anything is
// written, and nothing replaced until all of it is written.
void runToC(const CliCommand& command, std::ostream& err);
// brontel-cli to-bin: the bytes of a C text's literals and string tables, to -o or standard
// output.
void runToBin(const CliCommand& command, std::ostream& err);
// brontel-cli name: the array name that a conversion would use, a line for each input.
void runName(const CliCommand& command, std::ostream& out);

}  // namespace brontel
