#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "CliCommand.h"

namespace brontel {

// brontel-cli's commands, declared once: the parser, the usage lines, --help, the manual page's
// examples and the bash completion are made from this table, and each command runs from it.
// What options a command takes is said by the option table alone.
namespace CliCommands {

struct Example {
  std::string_view line;  // "brontel-cli to-bin logo.c -o logo.bmp"
  std::string_view says;  // what it does, a sentence
};

struct Command {
  std::string_view name;  // "to-c"
  CliVerb verb;
  // The usage lines after "brontel-cli NAME ": {options} stands for every option of the command
  // in brackets, {--long} for that option with its value.
  std::span<const std::string_view> synopses;
  // What the command does, lines by '\n'; KINDS stands for the kinds of input.
  std::string_view summary;
  std::span<const Example> examples;
  // Runs the parsed command; returns the exit status.
  int (*run)(const CliCommand& command, std::ostream& out, std::ostream& err);
};

std::span<const Command> all();
// The command named `name`, or null.
const Command* named(std::string_view name);
const Command& of(CliVerb verb);

}  // namespace CliCommands

}  // namespace brontel
