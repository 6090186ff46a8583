#pragma once

#include <string>

#include "CliCommands.h"

namespace brontel {

// brontel-cli's help texts, made from the tables of commands and options.
namespace CliHelp {

// brontel-cli --help: every command's usage and summary, every option, the examples and the
// exit statuses.
std::string whole();
// brontel-cli COMMAND --help: that command's usage lines, its options and its examples.
std::string ofCommand(const CliCommands::Command& command);

}  // namespace CliHelp

}  // namespace brontel
