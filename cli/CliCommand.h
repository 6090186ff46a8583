#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ctext/CArrayWriter.h"
#include "os/ReplacingFile.h"

namespace brontel {

// The commands of brontel-cli, as bits, so that an option can name the ones that take it;
// kNoVerb: options alone, such as --version.
enum CliVerb : unsigned { kNoVerb = 0, kToC = 1, kToBin = 2, kName = 4, kCheck = 8, kBundle = 16 };
inline constexpr unsigned kEveryVerb = kToC | kToBin | kName | kCheck | kBundle;

// One command line, parsed and checked option by option.
struct CliCommand {
  CliVerb verb = kNoVerb;
  bool help = false;     // --help: the command's help, or the whole without a command
  bool version = false;  // --version, alone
  std::vector<std::string> inputs;
  std::optional<std::string> arrayName;
  std::optional<std::string> sourceName;
  std::optional<std::string> output;  // none: standard output
  std::optional<std::string> directory;
  std::optional<std::string> assetPath;
  std::optional<std::string> elf;      // check: the linked ELF of a HEX, S-record or raw image
  std::optional<std::uint64_t> base;   // check: where a raw image starts
  std::optional<std::string> depfile;  // to-c, bundle: Make's rule of what was read
  std::optional<std::string> assetPathBase;  // bundle: where incbin and embed find DIR
  std::optional<std::string> bundle;         // check: the folder of a bundle's assets
  std::size_t parts = 1;                     // bundle: the C files its assets are written into
  bool binarySymbols = false;                // to-c, bundle: objcopy's _binary_X_ symbols
  std::optional<std::string> gdbHost;        // check --gdb: the GDB server's host and port
  std::uint16_t gdbPort = 0;
  std::uint32_t timeoutMs = 5000;  // check --gdb: the most a connect or reply takes
  bool header = false;
  bool noSync = false;    // to-c, to-bin, bundle: the files written are not flushed to the disk
  bool forCMake = false;  // name: errors speak of brontel_add_asset's NAME
  CArrayStyle style;

  // How the files that the command writes reach the disk.
  ReplacingFile::Flush flush() const noexcept {
    return noSync ? ReplacingFile::Flush::Unsynced : ReplacingFile::Flush::Synced;
  }
};

}  // namespace brontel
