/*
 * Holds the table of commands and finds its entries by name or by verb. Each entry ties its
 * constant synopses, summary and examples to a function that runs the command; small adapters
 * bring the differing signatures of the run functions to the one of Command::run and add the exit
 * status. The table and the arrays its spans point at have static storage, so the references and
 * pointers handed out stay valid for the whole run.
 */
#include "CliCommands.h"

#include <algorithm>
#include <stdexcept>

#include "BundleCommand.h"
#include "CheckCommand.h"
#include "CliApp.h"
#include "ConversionCommands.h"

namespace brontel {

namespace CliCommands {

namespace {

// Brackets around a slot belong to the synopsis and mark it as optional: to-c can do without
// {--output}, while bundle below shows it bare, as required. [OPTIONS] has no braces and is
// printed as it stands.
constexpr std::string_view kToCSynopses[] = {"INPUT [OPTIONS] [{--output}]",
                                             "INPUT... {--dir} [OPTIONS]"};
constexpr Example kToCExamples[] = {
    {"brontel-cli to-c logo.bmp --name logo --header --include-prefix \"\" -o logo.c",
     "Converts a picture into logo.c and logo.h for the graphic library."},
    {"brontel-cli to-c assets/*.bmp -d build/assets --header",
     "Converts every picture in one run, each named after its file."},
};

constexpr std::string_view kToBinSynopses[] = {"INPUT {options}"};
constexpr Example kToBinExamples[] = {
    {"brontel-cli to-bin logo.c -o logo.bmp",
     "Collects the bytes of the C text's literals back into a file."},
};

constexpr std::string_view kNameSynopses[] = {"INPUT... {options}"};
constexpr Example kNameExamples[] = {
    {"brontel-cli name assets/*.bmp", "Prints the array name that to-c -d gives each picture."},
};

// In the second form {--gdb} takes the place of IMAGE, and {--elf} stands without brackets.
constexpr std::string_view kCheckSynopses[] = {"IMAGE [ASSET...] {options}",
                                               "{--gdb} {--elf} [ASSET...]"};
constexpr Example kCheckExamples[] = {
    {"brontel-cli check firmware.elf logo.bmp",
     "Says whether the linked image holds the picture intact where its table lies."},
    {"brontel-cli check firmware.hex --elf firmware.elf logo.bmp",
     "Says the same of the Intel HEX image that is flashed, placed by its ELF file."},
    {"brontel-cli check --gdb localhost:3333 --elf firmware.elf logo.bmp",
     "Says the same of the running target, read through its debug probe's GDB server."},
};

constexpr std::string_view kBundleSynopses[] = {"DIR {--output} [OPTIONS]"};
constexpr Example kBundleExamples[] = {
    {"brontel-cli bundle assets -o ui.c --depfile ui.d",
     "Converts every file under assets into ui.c and ui.h with an index by path."},
};

// Adapts a command that gets only err. The function is a template argument, so each instance is a
// plain function whose address fits Command::run. Returning at all counts as success; a failure
// has to leave as an exception, which CliApp::run turns into a status.
template <void (*run)(const CliCommand&, std::ostream&)>
int withErrors(const CliCommand& command, std::ostream&, std::ostream& err) {
  run(command, err);
  return CliApp::kOk;
}

// The help lists the commands in this order. Designated initializers must follow the order of
// Command's members, so moving a member there means moving it here. The help replaces KINDS and
// DEFAULT_NAME wherever they occur in a summary, so neither can be used there as an ordinary word.
constexpr Command kCommands[] = {
    {.name = "to-c",
     .verb = kToC,
     .synopses = kToCSynopses,
     .summary = "Convert any file into C source: a comment header, an include line chosen by the\n"
                "extension KINDS, the bytes as \"const uint8_t NAME_Table[]\"\n"
                "in rows of 16 \"0xAB,\" entries, and a descriptor structure with the byte count.\n"
                "Lines end with CR LF.",
     .examples = kToCExamples,
     .run = withErrors<runToC>},
    {.name = "to-bin",
     .verb = kToBin,
     .synopses = kToBinSynopses,
     .summary =
         "Collect every byte literal \"0x\" or \"0X\" followed by two hex digits in a C text, in\n"
         "order, and write those bytes.",
     .examples = kToBinExamples,
     .run = withErrors<runToBin>},
    {.name = "name",
     .verb = kName,
     .synopses = kNameSynopses,
     .summary =
         "Print the array name that to-c -d gives each INPUT, a line each (or NAME, checked,\n"
         "for one), for build systems; --cmake words its errors for brontel_add_asset.",
     .examples = kNameExamples,
     .run =
         [](const CliCommand& command, std::ostream& out, std::ostream&) {
           // The int in the return fixes the lambda's deduced type: one that returned
           // CliApp::Status would not convert to the function pointer in Command::run.
           runName(command, out);
           return int{CliApp::kOk};
         }},
    {.name = "check",
     .verb = kCheck,
     .synopses = kCheckSynopses,
     .summary = "Read a linked firmware IMAGE (ELF, Intel HEX, S-record or raw) and compare the\n"
                "table of each ASSET (NAME_Table, NAME as name prints it) with the file, byte for\n"
                "byte, at the table's load address; one line per asset says ok or what is wrong.\n"
                "Without ASSET, list the tables with their sections, addresses and sizes.\n"
                "With --bundle DIR, check every asset of that bundle, or the ASSETs named by\n"
                "their paths in it.",
     .examples = kCheckExamples,
     .run =
         [](const CliCommand& command, std::ostream& out, std::ostream&) {
           // An asset that does not hold is a result and not an exception, so false is mapped to
           // status 1 here, without a message on err.
           return int{runCheck(command, out) ? CliApp::kOk : CliApp::kFileError};
         }},
    {.name = "bundle",
     .verb = kBundle,
     .synopses = kBundleSynopses,
     .summary = "Convert every file under DIR (subfolders too; names that begin with \".\" left\n"
                "out) into one C file FILE.c, each as to-c converts it, named NAME_ and its path,\n"
                "and write FILE.h: every declaration, the CRC-32 of each asset, and an index\n"
                "NAME_Index of NAME_COUNT entries (path, data, size, crc32), sorted by path, with\n"
                "NAME_find(path) to look an asset up.",
     .examples = kBundleExamples,
     .run = withErrors<runBundle>},
};

}  // namespace

std::span<const Command> all() { return kCommands; }

const Command* named(std::string_view name) {
  // The comparison is exact, case included. The end of the array is one past the last entry and
  // must not be handed out, hence the null.
  const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const Command& command) { return command.name == name; });
  return found == std::end(kCommands) ? nullptr : found;
}

const Command& of(CliVerb verb) {
  // The verb must be one single bit: a mask such as kToC | kCheck equals no entry and ends in the
  // throw below.
  for (const Command& command : kCommands)
    if (command.verb == verb) return command;
  // A verb added to CliVerb without an entry in kCommands also ends here.
  throw std::logic_error("a verb without a command");
}

}  // namespace CliCommands

}  // namespace brontel
