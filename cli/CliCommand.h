#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CArrayWriter.h"

namespace brontel {

// The commands of brontel-cli, as bits, so that an option can name the ones that take it.
enum CliVerb : unsigned { kToC = 1, kToBin = 2, kName = 4 };

// One command line, parsed and checked option by option.
struct CliCommand {
  std::string name;
  CliVerb verb = kToC;
  std::vector<std::string> inputs;
  std::optional<std::string> arrayName;
  std::optional<std::string> sourceName;
  std::optional<std::string> output;  // none: standard output
  std::optional<std::string> directory;
  std::optional<std::string> assetPath;
  bool header = false;
  bool forCMake = false;  // name: errors speak of brontel_add_asset's NAME
  CArrayStyle style;
};

}  // namespace brontel
