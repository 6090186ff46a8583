#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CliCommand.h"

namespace brontel {

// brontel-cli's options, declared once: parsing, the usage errors, --help and the bash
// completion are all made from this table, with the commands' (CliCommands).
namespace CliOptions {

// How the shell completes an option's value.
enum class Completion { Nothing, File, Folder, Words };

struct Option {
  std::string_view longName = {};   // "--output"
  std::string_view shortName = {};  // "-o", or empty
  unsigned verbs = 0;               // the commands that take it
  bool alone = false;               // taken without a command too: brontel-cli --help
  std::string_view valueName = {};  // "FILE"; empty: the option takes no value
  std::string_view help = {};       // the lines --help shows, by '\n'
  // Checks the value and records it; throws UsageError. `given` is the option as typed.
  void (*take)(CliCommand& command, const std::string& value, std::string_view given) = nullptr;
  Completion completion = Completion::Nothing;
  std::string (*words)() = nullptr;   // Completion::Words: the words offered, by spaces
  std::string (*detail)() = nullptr;  // lines below the help, from the engine's tables
};

std::span<const Option> options();

// The command line after the program's name; throws UsageError at the first thing wrong.
CliCommand parse(const std::vector<std::string>& args);
// The array name made from a file's stem, as -d, name, check and brontel_add_asset name their
// tables; `nameOption` is how the user gives another: --name, or brontel_add_asset's NAME.
std::string arrayNameOf(const std::string& file, bool header,
                        std::string_view nameOption = "--name");
// The "Options:" part of --help: the options of `verbs`, each with the commands that take it.
std::string optionHelp(unsigned verbs = kEveryVerb);
// "to-c, name and check": the commands among `verbs`, in the table's order.
std::string commandsTaking(unsigned verbs);
// "[-o FILE] [--name NAME]": every option of a command, as a synopsis lists them.
std::string optionList(CliVerb verb);
// How the option named `longName` is written with its value in a synopsis: "-o FILE".
std::string optionUse(std::string_view longName);
// A bash completion script for brontel-cli.
std::string bashCompletion();

}  // namespace CliOptions

}  // namespace brontel
