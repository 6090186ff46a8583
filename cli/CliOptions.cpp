/*
 * Turns the words after the program's name into a checked CliCommand, and writes the option help,
 * the synopses' option lists and the bash completion from the same table, kOptions. parse takes
 * the command from the first word, then walks the others: an option is looked up in kOptions and
 * its take function checks the value and stores it, and what is no option becomes an input. Once
 * the last word is read, checkRules tests the combinations in kRules, which no single option can
 * judge. Errors leave as a thrown UsageError, so a caller gets a CliCommand only when the whole
 * line holds.
 */
#include "CliOptions.h"

#include <algorithm>
#include <array>
#include <optional>

#include "CliCommands.h"
#include "CliMessages.h"
#include "UsageError.h"
#include "ctext/BundleText.h"
#include "ctext/TableForm.h"
#include "rules/CSyntax.h"
#include "rules/FileKind.h"
#include "rules/PathRules.h"
#include "text/HexDigits.h"
#include "text/TextJoin.h"

namespace brontel {

namespace CliOptions {

namespace {

namespace Use = CliMessages::Usage;

// As an operand this reaches inputs like a file name, because parse takes only words of two or
// more characters as options. The rules look for it there where a command needs a real path.
constexpr std::string_view kStandardStream = "-";

// Builds the error without throwing it, so that the throw stays visible at the caller. The number
// of values must equal the text's slots, or the call does not compile.
template <std::size_t N, typename... Values>
UsageError usageError(const UsageText<N>& which, const Values&... values) {
  return UsageError(CliMessages::usage(which, values...));
}

// A value that must not be empty, with the words that say what it names.
void needValue(const std::string& value, std::string_view given, const UsageText<1>& empty) {
  // An empty value comes from "--output=" or from a quoted empty word. `given` is the option as
  // typed, so the message says "-o" or "--output" as the user did.
  if (value.empty()) throw usageError(empty, given);
}

void takeOutput(CliCommand& command, const std::string& value, std::string_view given) {
  needValue(value, given, Use::NeedsFileName);
  // "-" is standard output, as it is standard input for INPUT.
  if (value == kStandardStream) {
    // Clears what an earlier -o stored, so the last one wins: "-o a.c -o -" writes to standard
    // output. The rules then see no output at all, which is why bundle refuses "-o -" as it
    // refuses a missing -o.
    command.output.reset();
  } else {
    command.output = value;
  }
}

// "-" gets no special meaning here, unlike in takeOutput: it is stored as a folder's name.
void takeDirectory(CliCommand& command, const std::string& value, std::string_view given) {
  needValue(value, given, Use::NeedsFolder);
  command.directory = value;
}

// Stored unchecked, because the names allowed depend on the command, --header and --bundle, and
// those options may still follow. A rule in kRules tests the name after the last word.
void takeName(CliCommand& command, const std::string& value, std::string_view) {
  command.arrayName = value;
}

void takeSourceName(CliCommand& command, const std::string& value, std::string_view given) {
  needValue(value, given, Use::NeedsSourceName);
  command.sourceName = value;
}

void takeHeader(CliCommand& command, const std::string&, std::string_view) {
  command.header = true;
}

void takeCMake(CliCommand& command, const std::string&, std::string_view) {
  command.forCMake = true;
}

void takeHelp(CliCommand& command, const std::string&, std::string_view) { command.help = true; }

void takeVersion(CliCommand& command, const std::string&, std::string_view) {
  command.version = true;
}

// "a, b or c" of the section names that the engine refuses.
std::string noByteSectionWords() {
  std::vector<std::string_view> names, linkOnce;
  for (const CSyntax::NoByteSection& section : CSyntax::noByteSections()) {
    names.push_back(section.name);
    // Some sections may have no link-once form; they add a name but no prefix.
    if (!section.linkOnce.empty()) linkOnce.push_back(section.linkOnce);
  }
  // ".gnu.linkonce.b., .sb. or .tb.": the common prefix once.
  constexpr std::string_view kLinkOnce = ".gnu.linkonce";
  // Starts at 1 so that the first entry keeps the prefix and the others lose its 13 characters:
  // ".gnu.linkonce.sb." becomes ".sb.". Every linkOnce name in the table must therefore begin with
  // kLinkOnce.
  for (std::size_t i = 1; i < linkOnce.size(); ++i) linkOnce[i].remove_prefix(kLinkOnce.size());
  return joinText({joinWords(names), " (or their .NAME. children), ", joinWords(linkOnce),
                   " and on Mach-O ", joinWords(CSyntax::noByteMachOSections())});
}

// Refuses a section before it reaches the style, with a text of its own for each problem. The
// switch has no default, so a new SectionProblem needs its case here; without one, the name would
// be stored.
void takeSection(CliCommand& command, const std::string& value, std::string_view) {
  switch (CSyntax::sectionProblem(value)) {
    case CSyntax::SectionProblem::Characters:
      throw usageError(Use::InvalidSection, value);
    case CSyntax::SectionProblem::MachOTooLong:
      throw usageError(Use::MachOSectionTooLong, value, std::to_string(CSyntax::kMachONameLimit));
    case CSyntax::SectionProblem::HoldsNoBytes:
      throw usageError(Use::SectionHoldsNoBytes, value, noByteSectionWords());
    case CSyntax::SectionProblem::None:
      break;
  }
  command.style.section = value;
}

void takeAlignment(CliCommand& command, const std::string& value, std::string_view) {
  // The limit of ten digits keeps std::stoull from throwing out_of_range, and the test for digits
  // keeps out the signs and leading spaces that it would accept.
  const bool digits =
      !value.empty() && value.size() <= 10 &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Text that is no number becomes 0 and goes through the same test and message as a wrong number.
  // The digits are read as decimal even after a leading zero: "032" is 32.
  const std::uint64_t alignment = digits ? std::stoull(value) : 0;
  if (!CSyntax::isAlignment(alignment))
    throw usageError(Use::InvalidAlignment, value, std::to_string(CSyntax::kMaxAlignment));
  command.style.align = alignment;
}

void takeIncludePrefix(CliCommand& command, const std::string& value, std::string_view) {
  // There is no needValue here, since the help offers an empty prefix for use with an include
  // path.
  if (!CSyntax::fitsHeaderName(value)) throw usageError(Use::InvalidIncludePrefix);
  command.style.includePrefix = value;
}

// The forms' names, in the order the help lists them.
std::vector<std::string_view> tableFormNameList() {
  std::vector<std::string_view> names;
  for (const TableFormName& form : tableFormNames()) names.push_back(form.name);
  return names;
}

void takeTableForm(CliCommand& command, const std::string& value, std::string_view) {
  // An unknown name is answered with the list of all forms, taken from the table that this lookup
  // belongs to.
  const auto form = tableFormNamed(value);
  if (!form) throw usageError(Use::InvalidTableForm, value, joinWords(tableFormNameList()));
  command.style.form = *form;
}

void takeElf(CliCommand& command, const std::string& value, std::string_view given) {
  needValue(value, given, Use::NeedsFileName);
  command.elf = value;
}

// A number in hex with 0x, or in decimal.
void takeBase(CliCommand& command, const std::string& value, std::string_view given) {
  // The size must exceed 2 so that at least one digit follows the prefix; a bare "0x" is read as
  // decimal text instead.
  const bool hex = value.size() > 2 && (value.starts_with("0x") || value.starts_with("0X"));
  const std::string_view digits = std::string_view(value).substr(hex ? 2 : 0);
  const int radix = hex ? 16 : 10;
  std::uint64_t number = 0;
  // 64 bits take at most 16 hex digits, and UINT64_MAX has 20 decimal ones. Leading zeros count
  // towards these limits.
  bool valid = !digits.empty() && digits.size() <= (hex ? 16u : 20u);
  for (const char c : digits) {
    const std::uint8_t digit = HexDigits::valueOf(c);
    // Tests for overflow before multiplying, since the product would wrap unnoticed. After
    // 1844674407370955161 in decimal, a 5 passes and gives UINT64_MAX, while a 6 fails, because
    // (UINT64_MAX - 6) / 10 is 1844674407370955160. A length refused above also ends here, at the
    // first character.
    if (!valid || digit >= radix || number > (UINT64_MAX - digit) / static_cast<unsigned>(radix)) {
      valid = false;
      break;
    }
    number = number * static_cast<unsigned>(radix) + digit;
  }
  if (!valid) throw usageError(Use::InvalidAddress, given, value);
  command.base = number;
}

void takeAssetPath(CliCommand& command, const std::string& value, std::string_view given) {
  needValue(value, given, Use::NeedsAssetPath);
  command.assetPath = value;
}

void takeAssetPathBase(CliCommand& command, const std::string& value, std::string_view given) {
  needValue(value, given, Use::NeedsAssetPath);
  command.assetPathBase = value;
}

void takeDepfile(CliCommand& command, const std::string& value, std::string_view given) {
  needValue(value, given, Use::NeedsFileName);
  command.depfile = value;
}

void takeBundle(CliCommand& command, const std::string& value, std::string_view given) {
  needValue(value, given, Use::NeedsFolder);
  command.bundle = value;
}

void takeBinarySymbols(CliCommand& command, const std::string&, std::string_view) {
  command.binarySymbols = true;
}

// A number of at most `digits` digits, or none.
std::optional<std::uint32_t> decimal(std::string_view text, std::size_t digits) {
  // The limit on digits is also what keeps the sum below from overflowing: up to nine digits fit
  // in 32 bits, and the callers ask for five at most. Signs and spaces are refused, and leading
  // zeros count, so "007" is none with a limit of 2.
  if (text.empty() || text.size() > digits ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  return value;
}

void takeNoSync(CliCommand& command, const std::string&, std::string_view) {
  command.noSync = true;
}

void takeParts(CliCommand& command, const std::string& value, std::string_view) {
  // Two digits reach 99, so a kMostBundleParts above that would need a larger limit here too.
  const auto parts = decimal(value, 2);
  if (!parts || *parts < 1 || *parts > kMostBundleParts)
    throw usageError(Use::InvalidParts, value, std::to_string(kMostBundleParts));
  command.parts = *parts;
}

// HOST:PORT, [IPV6]:PORT, or :PORT for this machine, as GDB's target remote takes them.
void takeGdb(CliCommand& command, const std::string& value, std::string_view) {
  // The last colon separates the port, because an IPv6 address holds colons of its own:
  // "[::1]:3333" splits into "[::1]" and "3333".
  const std::size_t colon = value.rfind(':');
  std::string host = colon == std::string::npos ? std::string() : value.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    // The brackets belong to the notation, not to the address, so gdbHost holds "::1".
    host = host.substr(1, host.size() - 2);
  } else if (host.find_first_of("[]:") != std::string::npos) {
    // The host is replaced by a lone "[", a mark that the test below refuses. So "::1:3333" is an
    // error rather than a guess at where the address ends.
    host.clear();
    host += '[';  // an IPv6 address needs its brackets
  }
  // Without a colon there is no port, so a host alone is refused; there is no default port.
  const auto port = colon == std::string::npos
                        ? std::nullopt
                        : decimal(std::string_view(value).substr(colon + 1), 5);
  // Five digits still allow 99999, hence the range, which also makes the cast to 16 bits lossless.
  // The test for "[" catches the mark set above and a bracket left inside a stripped host.
  if (!port || *port < 1 || *port > 65535 || host.find('[') != std::string::npos)
    throw usageError(Use::InvalidGdbAddress, value);
  // ":3333" leaves the host empty, which stands for this machine. gdbHost is therefore never empty
  // once set, and the rules and assets() read its presence as --gdb.
  command.gdbHost = host.empty() ? "localhost" : host;
  command.gdbPort = static_cast<std::uint16_t>(*port);
}

// Whole seconds, or seconds with up to three decimals: 5, 0.5.
void takeTimeout(CliCommand& command, const std::string& value, std::string_view) {
  const std::size_t dot = value.find('.');
  // Without a dot, substr(0, npos) takes the whole value. The part before the dot must have
  // digits, so ".5" is refused and "0.5" is not.
  const auto whole = decimal(std::string_view(value).substr(0, dot), 4);
  const std::string fraction = dot == std::string::npos ? "" : value.substr(dot + 1);
  // Padding with zeros turns a fraction into thousandths: "5" becomes "500" and "05" becomes
  // "050", thus 500 and 50 ms.
  const auto thousandths = fraction.empty() ? std::optional<std::uint32_t>(0)
                                            : decimal((fraction + "00").substr(0, 3), 3);
  // The cut to three characters would hide further decimals, so the length is tested here:
  // "0.1234" is refused, not shortened. The last condition refuses a dot with nothing after it, as
  // in "5.".
  if (!whole || !thousandths || fraction.size() > 3 ||
      (dot != std::string::npos && fraction.empty()))
    throw usageError(Use::InvalidTimeout, value);
  // At most 9999 * 1000 + 999, which fits in 32 bits. "0.5" gives 0 * 1000 + 500.
  const std::uint32_t milliseconds = *whole * 1000 + *thousandths;
  // The longest time is one hour: "3600" passes and "3600.001" does not. Zero is refused in every
  // spelling, such as "0.000".
  if (milliseconds == 0 || milliseconds > 3600000) throw usageError(Use::InvalidTimeout, value);
  command.timeoutMs = milliseconds;
}

// The commands that turn an input into the other form; bundle is added to it only for --output.
constexpr unsigned kConverting = kToC | kToBin;
// The options of the C text, which to-c and bundle share.
constexpr unsigned kWritingC = kToC | kBundle;

// Only what the shell offers after --align. What is accepted is decided by CSyntax::isAlignment,
// and this list does not follow kMaxAlignment by itself.
std::string alignmentWords() { return "1 2 4 8 16 32 64 128 256 512 1024 4096"; }

// "list string incbin embed", as the shell offers them.
std::string tableFormNameWords() {
  std::string words;
  for (const std::string_view name : tableFormNameList())
    words.append(words.empty() ? "" : " ").append(name);
  return words;
}

// "  list     the default: ...", a line for each form.
std::string tableFormLines() {
  std::string lines;
  for (const TableFormName& form : tableFormNames()) {
    if (!lines.empty()) lines += '\n';
    std::string name(form.name);
    // Pads the name so that the texts line up: "list" gets five spaces. resize also cuts, so a
    // form's name must stay shorter than nine characters to keep its end and a space after it.
    name.resize(9, ' ');
    lines.append("  ").append(name).append(form.help);
  }
  return lines;
}

// In the order --help lists them.
constexpr Option kOptions[] = {
    {.longName = "--output",
     .shortName = "-o",
     .verbs = kConverting | kBundle,
     .valueName = "FILE",
     .help = "write FILE instead of standard output; FILE is replaced only once the whole "
             "result is written and, unless --no-sync, on the disk, so a failure leaves an "
             "existing FILE unchanged; for bundle, FILE.c, with FILE.h beside it",
     .take = takeOutput,
     .completion = Completion::File},
    {.longName = "--dir",
     .shortName = "-d",
     .verbs = kToC,
     .valueName = "DIR",
     .help = "write DIR/STEM.c for each INPUT, named after its file: every character of the "
             "stem outside A-Z, a-z, 0-9 and _ becomes _, and a leading digit gets a _ in front "
             "(snd-1.wav gives snd_1, 2logo.bmp gives _2logo)",
     .take = takeDirectory,
     .completion = Completion::Folder},
    {.longName = "--name",
     .verbs = kToC | kName | kCheck | kBundle,
     .valueName = "NAME",
     .help = "the array name (default DEFAULT_NAME), a C identifier that is no keyword; for "
             "bundle and check --bundle, the bundle's name, before every array name and of its "
             "index (default: FILE's stem, or DIR's name)",
     .take = takeName},
    {.longName = "--source-name",
     .verbs = kToC,
     .valueName = "NAME",
     .help = "the name the \"Source-File\" line shows, whose extension also picks the kind "
             "(default: the file's name, or stdin for standard input)",
     .take = takeSourceName,
     .completion = Completion::File},
    {.longName = "--header",
     .verbs = kToC | kName,
     .help = "also write a header beside the C file (logo.c gives logo.h) that declares "
             "NAME_Table, NAME and the byte count NAME_SIZE; for name, check each name as that "
             "header needs it",
     .take = takeHeader},
    {.longName = "--section",
     .verbs = kWritingC,
     .valueName = "NAME",
     .help = "place the table in the linker section NAME, such as .ExtFlash (ELF, COFF), or "
             "SEGMENT,SECTION on Mach-O, such as __DATA,__assets",
     .take = takeSection},
    {.longName = "--align",
     .verbs = kWritingC,
     .valueName = "N",
     .help = "align the table to N bytes, a power of two (DMA often needs 4 or 32)",
     .take = takeAlignment,
     .completion = Completion::Words,
     .words = alignmentWords},
    {.longName = "--table-form",
     .verbs = kWritingC,
     .valueName = "FORM",
     .help = "how the table is defined, for compile time; FORM is one of",
     .take = takeTableForm,
     .completion = Completion::Words,
     .words = tableFormNameWords,
     .detail = tableFormLines},
    {.longName = "--asset-path",
     .verbs = kToC,
     .valueName = "PATH",
     .help = "with incbin or embed, the path the compiler reads INPUT from (default: INPUT's "
             "absolute, canonical path)",
     .take = takeAssetPath,
     .completion = Completion::File},
    {.longName = "--asset-path-base",
     .verbs = kBundle,
     .valueName = "PATH",
     .help = "with incbin or embed, the path the compiler finds DIR at, before each file's "
             "relative path (default: each file's absolute, canonical path)",
     .take = takeAssetPathBase,
     .completion = Completion::Folder},
    {.longName = "--no-sync",
     .verbs = kWritingC | kToBin,
     .help = "do not wait for the files written to reach the disk: for files that a build makes "
             "again, as the CMake functions do; each still replaces its old version in one step, "
             "but a power loss may leave it empty",
     .take = takeNoSync},
    {.longName = "--parts",
     .verbs = kBundle,
     .valueName = "N",
     .help = "write the assets into N C files that compile side by side, in order of their "
             "paths and about equal in bytes: FILE.c, which also holds the index, and FILE.2.c "
             "to FILE.N.c beside it (default 1)",
     .take = takeParts},
    {.longName = "--binary-symbols",
     .verbs = kWritingC,
     .help = "also define _binary_X_start, _binary_X_end and _binary_X_size as objcopy -I "
             "binary does, X being INPUT's path as typed (in a bundle DIR/PATH) with every "
             "character outside A-Z, a-z, 0-9 as _",
     .take = takeBinarySymbols},
    {.longName = "--depfile",
     .verbs = kWritingC,
     .valueName = "FILE",
     .help = "also write FILE, a Make rule whose targets are the files written and whose "
             "prerequisites are every file read and folder walked",
     .take = takeDepfile,
     .completion = Completion::File},
    {.longName = "--include-prefix",
     .verbs = kWritingC,
     .valueName = "PREFIX",
     .help = "what stands before the library header in the include line (default ..\\, so "
             "\"../\" suits GCC on Linux, and \"\" an include path)",
     .take = takeIncludePrefix},
    {.longName = "--elf",
     .verbs = kCheck,
     .valueName = "ELF",
     .help = "the linked ELF file of a HEX, S-record or raw IMAGE, which tells where each table "
             "lies",
     .take = takeElf,
     .completion = Completion::File},
    {.longName = "--base",
     .verbs = kCheck,
     .valueName = "ADDRESS",
     .help = "the address where a raw IMAGE starts, in hex with 0x or decimal (default: the "
             "lowest load address of ELF's sections, as objcopy -O binary counts); IMAGE is "
             "then raw, whatever its first bytes",
     .take = takeBase},
    {.longName = "--bundle",
     .verbs = kCheck,
     .valueName = "DIR",
     .help = "every asset of the bundle of DIR, or the ASSETs named by their paths in it (as its "
             "index names them)",
     .take = takeBundle,
     .completion = Completion::Folder},
    {.longName = "--gdb",
     .verbs = kCheck,
     .valueName = "HOST:PORT",
     .help = "read each table from the running target through its GDB server (OpenOCD, pyOCD, "
             "J-Link, ST-LINK, QEMU), at its run address, read-only; every operand is then an "
             "ASSET, and --elf names the linked ELF file",
     .take = takeGdb},
    {.longName = "--timeout",
     .verbs = kCheck,
     .valueName = "SECONDS",
     .help = "with --gdb, the most that connecting or one reply may take (default 5)",
     .take = takeTimeout},
    {.longName = "--cmake",
     .verbs = kName,
     .help = "word the errors for brontel_add_asset's NAME",
     .take = takeCMake},
    {.longName = "--help",
     .shortName = "-h",
     .verbs = kEveryVerb,
     .alone = true,
     .help = "show this text; after a command, that command's usage, options and examples",
     .take = takeHelp},
    {.longName = "--version",
     .alone = true,
     .help = "show the version and the licence",
     .take = takeVersion},
};

// The option that `arg` names, as "--long", "--long=VALUE" or "-s"; null for none.
const Option* optionOf(std::string_view arg) {
  // Without a "=", find gives npos and the name is the whole word. Only the first "=" counts, so a
  // value may hold others.
  const std::string_view name = arg.substr(0, arg.find('='));
  for (const Option& option : kOptions) {
    // Equal sizes mean that no "=" was given. A flag with one, such as "--header=1", matches
    // nothing and ends as an unknown option.
    if (name == option.longName && (name.size() == arg.size() || !option.valueName.empty()))
      return &option;
    // A short name must be the whole word: "-o=FILE" and "-oFILE" are unknown options.
    if (!option.shortName.empty() && arg == option.shortName) return &option;
  }
  return nullptr;
}

// A rule across options, checked once every option is known, in the order of the table.
struct Rule {
  // The bits of the commands that the rule is for; checkRules skips it for the others.
  unsigned verbs;
  // Plain function pointers, so the table can be constexpr; the lambdas in it must not capture
  // anything.
  bool (*broken)(const CliCommand& command);
  // Called only after broken() returned true for the same command. Messages rely on that when they
  // read inputs[1] or *arrayName without a test of their own.
  std::string (*message)(const CliCommand& command);
};

// Makes one function for each text without slots, since a function pointer in the table cannot
// carry the text along.
template <const UsageText<0>& which>
std::string plainly(const CliCommand&) {
  return CliMessages::usage(which);
}

bool several(const CliCommand& command) { return command.inputs.size() > 1; }

// check's ASSET operands: all of them with --gdb, whose image is the target; else those after
// IMAGE.
std::size_t assets(const CliCommand& command) {
  // With --gdb there is no IMAGE among the inputs, so the first operand counts too. Below, the
  // empty case is tested first because size() - 1 would wrap to a huge count.
  if (command.gdbHost) return command.inputs.size();
  return command.inputs.empty() ? 0 : command.inputs.size() - 1;
}

// The first broken rule is the one reported, so the order decides which message a line with
// several mistakes gets. "to-c a.bmp b.bmp --name x" breaks the rule on several inputs without
// --dir, and nothing is said of the name until --dir is given.
constexpr Rule kRules[] = {
    {kToC | kToBin | kName | kCheck | kBundle,
     [](const CliCommand& c) { return c.inputs.empty() && !c.gdbHost; },
     plainly<Use::MissingInput>},
    {kBundle, several,
     [](const CliCommand& c) { return CliMessages::usage(Use::UnexpectedArgument, c.inputs[1]); }},
    {kBundle, [](const CliCommand& c) { return !c.output; }, plainly<Use::BundleNeedsOutput>},
    {kBundle, [](const CliCommand& c) { return c.assetPathBase && !readsAssetFile(c.style.form); },
     plainly<Use::AssetPathBaseNeedsForm>},
    {kToC, [](const CliCommand& c) { return c.depfile && !c.output && !c.directory; },
     plainly<Use::DepfileNeedsOutput>},
    {kToC,
     [](const CliCommand& c) {
       // The symbols are named after the path as typed, and standard input has none. One "-" among
       // several inputs is enough to refuse.
       return c.binarySymbols &&
              std::find(c.inputs.begin(), c.inputs.end(), kStandardStream) != c.inputs.end();
     },
     plainly<Use::BinarySymbolsNeedPath>},
    {kCheck, [](const CliCommand& c) { return !c.bundle && c.arrayName && assets(c) > 1; },
     plainly<Use::NameWithSeveralAssets>},
    {kCheck, [](const CliCommand& c) { return !c.bundle && c.arrayName && assets(c) < 1; },
     plainly<Use::NameNeedsAsset>},
    {kCheck, [](const CliCommand& c) { return c.gdbHost && !c.elf; }, plainly<Use::GdbNeedsElf>},
    {kCheck, [](const CliCommand& c) { return c.gdbHost && c.base; }, plainly<Use::GdbTakesNoBase>},
    {kName, [](const CliCommand& c) { return c.arrayName && several(c); },
     plainly<Use::NameWithSeveralInputs>},
    {kName,
     [](const CliCommand& c) {
       // An array name is made from a file's stem, which standard input does not have.
       return std::find(c.inputs.begin(), c.inputs.end(), kStandardStream) != c.inputs.end();
     },
     plainly<Use::NameNeedsFile>},
    {kToC, [](const CliCommand& c) { return c.assetPath && !readsAssetFile(c.style.form); },
     plainly<Use::AssetPathNeedsForm>},
    {kToC, [](const CliCommand& c) { return !c.directory && several(c); },
     plainly<Use::SeveralInputsNeedFolder>},
    {kToBin, several,
     [](const CliCommand& c) { return CliMessages::usage(Use::UnexpectedArgument, c.inputs[1]); }},
    {kToC, [](const CliCommand& c) { return c.header && !c.output && !c.directory; },
     plainly<Use::HeaderNeedsOutput>},
    {kToC | kName | kCheck | kBundle,
     [](const CliCommand& c) {
       // The stricter test, for a name that a header will declare, applies with --header and also
       // to bundles, which have a header without asking for one. Names made from a file's stem do
       // not pass here; arrayNameOf tests those.
       return c.arrayName &&
              !CSyntax::isArrayName(*c.arrayName, c.header || c.verb == kBundle || c.bundle);
     },
     [](const CliCommand& c) {
       // As the user gave the name: --name, or brontel_add_asset's NAME.
       const std::string_view header = c.forCMake          ? "HEADER"
                                       : c.verb == kBundle ? "a bundle's header"
                                                           : "--header";
       return CliMessages::usage(Use::InvalidName, c.forCMake ? "NAME" : "--name", *c.arrayName,
                                 header, descriptorTypeList());
     }},
    {kToC, [](const CliCommand& c) { return c.directory && c.output; },
     plainly<Use::OutputAndFolder>},
    {kToC, [](const CliCommand& c) { return c.directory && c.arrayName && several(c); },
     plainly<Use::NameWithSeveralInputs>},
    {kToC, [](const CliCommand& c) { return c.directory && c.sourceName && several(c); },
     plainly<Use::SourceNameWithSeveralInputs>},
    {kToC, [](const CliCommand& c) { return c.directory && c.assetPath && several(c); },
     plainly<Use::AssetPathWithSeveralInputs>},
};

// The column where the help texts start, counted from 0; options' names stand to its left.
constexpr std::size_t kHelpColumn = 19;
// The width of a whole help line, names included, which leaves 91 - 19 = 72 characters for the
// text.
constexpr std::size_t kHelpWidth = 91;

// `text` in lines of at most `width` characters, broken at spaces, each line after the first
// indented by `indent`.
std::string wrapped(std::string_view text, std::size_t width, std::size_t indent) {
  // `width` counts the text alone, without the indent, because lineStart is moved past the indent
  // on each new line. The first line gets no indent, as the caller has already written what stands
  // before it.
  std::string lines;
  std::size_t lineStart = 0;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // What is on the line, a space if it holds something, and the word must fit. With a width of
    // 10, "to-bin" and "logo" need 6 + 1 + 4 = 11, so "logo" starts a new line.
    const bool fits =
        lines.size() - lineStart + (lines.size() > lineStart ? 1 : 0) + word.size() <= width;
    // Nothing is put before the first word of a line, not even a break. A word longer than `width`
    // therefore gets a line of its own and is never split.
    if (lines.size() > lineStart) {
      if (fits) {
        lines += ' ';
      } else {
        lines += '\n';
        lines.append(indent, ' ');
        lineStart = lines.size();
      }
    }
    lines += word;
    // The last word has no space after it, so everything left is removed, which ends the loop.
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
  }
  return lines;
}

// "-o FILE", "--header": the shortest name, and the value's, as a synopsis writes an option.
std::string useOf(const Option& option) {
  std::string text(option.shortName.empty() ? option.longName : option.shortName);
  if (!option.valueName.empty()) text.append(" ").append(option.valueName);
  return text;
}

}  // namespace

// The name for an input without --name: the file's stem, turned into an identifier. It is tested
// again because a well-formed identifier can still be unusable, a C keyword for one. `nameOption`
// is what the user can set instead: "--name" makes the message say "use --name", any other text
// "give ..." with that text.
std::string arrayNameOf(const std::string& file, bool header, std::string_view nameOption) {
  const std::string name = CSyntax::identifierFromStem(PathRules::native().stem(file));
  if (!CSyntax::isArrayName(name, header))
    throw usageError(Use::NoUsableName, file, name,
                     nameOption == "--name" ? "use --name" : "give " + std::string(nameOption));
  return name;
}

std::span<const Option> options() { return kOptions; }

namespace {

// The command that `args` begin with, or none where they begin with an option.
CliVerb verbOf(const std::string& first) {
  // Only the exact name of a command matches; named() answers null for the rest.
  if (const CliCommands::Command* command = CliCommands::named(first)) return command->verb;
  // The word is not used up here: parse starts at index 0 for kNoVerb and reads it again as an
  // option. A lone "-" or an empty first word is an unknown command.
  if (first.size() >= 2 && first.front() == '-') return kNoVerb;
  throw usageError(Use::UnknownCommand, first);
}

// Whether `command` takes `option`: one of its commands, or one that stands alone.
bool takes(const CliCommand& command, const Option& option) {
  // Before any command only the options marked alone count. --version names no command, so "to-c
  // --version" is refused, while --help is taken in both places.
  return command.verb == kNoVerb ? option.alone : (option.verbs & command.verb) != 0;
}

// Takes the option `args[at]`, and its value from the next word where it needs one; returns
// the index of the last word taken.
std::size_t takeOption(CliCommand& command, const std::vector<std::string>& args, std::size_t at) {
  // Bound to the option's own word, so it still names the option after `at` has moved on to the
  // value.
  const std::string& arg = args[at];
  const Option* option = optionOf(arg);
  // An option of another command gets the same message as one that does not exist.
  if (option == nullptr || !takes(command, *option)) throw usageError(Use::UnknownOption, arg);
  std::string value;
  const std::size_t equals = arg.find('=');
  if (!option->valueName.empty()) {
    // Everything after the first "=" is the value, even nothing at all; whether it may be empty is
    // for the take function to say.
    if (equals != std::string::npos && arg.starts_with("--")) {
      value = arg.substr(equals + 1);
    } else if (at + 1 < args.size()) {
      // The next word is taken whatever it looks like, so "-o --dir" names a file "--dir", and
      // "--" here is a value and not the end of the options.
      value = args[++at];
    } else {
      throw usageError(Use::NeedsValue, arg);
    }
  }
  // Passes the option's name without "=VALUE" for the messages. A flag gets an empty value, which
  // its function ignores.
  option->take(command, value, arg.substr(0, equals));
  return at;
}

// The rules across options, once every option is known; help needs none of them.
void checkRules(const CliCommand& command, const std::vector<std::string>& args) {
  // "to-c --help" thus needs no input. Values are checked as they are read, though, so a wrong
  // --align is still an error beside --help.
  if (command.help) return;
  // Reached when the line is just "--": it begins like an option, so no command was looked for,
  // and it sets nothing.
  if (command.verb == kNoVerb && !command.version) throw usageError(Use::MissingCommand);
  // --version must be the only word, so the second one is reported. "--version --help" does not
  // get here, since help has already returned.
  if (command.version && args.size() > 1) throw usageError(Use::UnexpectedArgument, args[1]);
  for (const Rule& rule : kRules) {
    // kNoVerb has no bits, so none of the rules apply to --version.
    if ((rule.verbs & command.verb) != 0 && rule.broken(command))
      throw UsageError(rule.message(command));
  }
}

}  // namespace

// `args` holds the words after the program's name and must not be empty, since the first is read
// at once. Options and inputs may come in any order after the command, and inputs keep theirs.
CliCommand parse(const std::vector<std::string>& args) {
  CliCommand command;
  command.verb = verbOf(args.front());
  bool optionsEnded = false;
  for (std::size_t at = command.verb == kNoVerb ? 0 : 1; at < args.size(); ++at) {
    const std::string& arg = args[at];
    // Only the first "--" ends the options. After it every word is an input, a second "--"
    // included, which is how a file whose name begins with "-" is given.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() >= 2 && arg.front() == '-') {
      // takeOption returns the index of the value when it used the next word, so the loop goes on
      // after it.
      at = takeOption(command, args, at);
    } else if (command.verb == kNoVerb) {
      // Without a command there is nothing that takes operands, so "--help logo.c" is refused
      // here, before checkRules looks at help.
      throw usageError(Use::UnexpectedArgument, arg);
    } else {
      command.inputs.push_back(arg);
    }
  }
  // Must come after the loop: a rule such as "--header needs an output" would fail too early if -o
  // came later in the line.
  checkRules(command, args);
  return command;
}

std::string commandsTaking(unsigned verbs) {
  std::vector<std::string_view> names;
  for (const CliCommands::Command& command : CliCommands::all())
    if ((verbs & command.verb) != 0) names.push_back(command.name);
  return joinWords(names, "and");
}

std::string optionHelp(unsigned verbs) {
  std::string text;
  for (const Option& option : kOptions) {
    // kEveryVerb asks for the whole help and skips nothing, because --version belongs to no
    // command and the test of bits alone would drop it.
    if (verbs != kEveryVerb && (option.verbs & verbs) == 0) continue;
    std::string head = "  ";
    if (!option.shortName.empty()) head.append(option.shortName).append(", ");
    head.append(option.longName);
    if (!option.valueName.empty()) head.append(" ").append(option.valueName);
    text += head;
    // At least two spaces must separate the names from the text. "  -d, --dir DIR" has 15
    // characters and keeps its text on the same line after four spaces; "  -o, --output FILE" has
    // 19, so its text starts on the next line.
    if (head.size() + 2 > kHelpColumn) {
      text += '\n';
      // With the head emptied, the padding below fills the new line's whole 19 columns; the
      // subtraction would otherwise wrap for a head longer than that.
      head.clear();
    }
    text.append(kHelpColumn - head.size(), ' ');
    // Which commands take it, from the table: every one, or alone, needs no word.
    const std::string help = option.verbs == kEveryVerb || option.verbs == 0
                                 ? std::string(option.help)
                                 : joinText({commandsTaking(option.verbs), ": ", option.help});
    text += wrapped(help, kHelpWidth - kHelpColumn, kHelpColumn);
    // The leading line break puts the detail on lines of its own below the help. It is not wrapped
    // again, so the lines that detail() makes have to fit by themselves.
    if (option.detail) text += indentedLines(joinText({"\n", option.detail()}), kHelpColumn);
    text += '\n';
  }
  return text;
}

// The options in brackets for a usage line, in the table's order; for name this is "[--name NAME]
// [--header] [--cmake]". --help belongs to every command but is left out, being marked alone.
std::string optionList(CliVerb verb) {
  std::string text;
  for (const Option& option : kOptions)
    if ((option.verbs & verb) != 0 && !option.alone)
      text.append(text.empty() ? "[" : " [").append(useOf(option)).append("]");
  return text;
}

// Takes the long name and answers with the shortest form: "--output" gives "-o FILE". A name that
// is not in the table comes back as it is, so a misspelt one shows up in the text instead of
// failing.
std::string optionUse(std::string_view longName) {
  for (const Option& option : kOptions)
    if (option.longName == longName) return useOf(option);
  return std::string(longName);
}

namespace {

// "-o --output": an option's names as bash words.
std::string namesOf(const Option& option) {
  return option.shortName.empty() ? std::string(option.longName)
                                  : joinText({option.shortName, " ", option.longName});
}

// The case of the options whose value completes as `completion`, running `what`.
std::string valueCase(Completion completion, std::string_view what) {
  std::string names;
  for (const Option& option : kOptions) {
    // An option without a value must have no case, because the word after it is an ordinary one:
    // after --header the shell should go on offering options and files.
    if (option.valueName.empty() || option.completion != completion) continue;
    std::string alternatives = namesOf(option);
    // Turns "-o --output" into the bash pattern "-o | --output". The search goes on 3 characters
    // later, past the inserted " | ", whose own spaces it would otherwise find again without end.
    for (std::size_t at = alternatives.find(' '); at != std::string::npos;
         at = alternatives.find(' ', at + 3))
      alternatives.replace(at, 1, " | ");
    names.append(names.empty() ? "" : " | ").append(alternatives);
  }
  // With no such option there is no case at all, since bash does not accept one without a pattern.
  return names.empty() ? std::string()
                       : joinText({"    ", names, ")\n", what, "      return ;;\n"});
}

// The words after brontel-cli: the commands, and the options that stand alone.
std::string firstWords() {
  std::string words;
  for (const CliCommands::Command& command : CliCommands::all())
    words.append(command.name).append(" ");
  for (const Option& option : kOptions)
    if (option.alone) words.append(option.longName).append(" ");
  // Drops the space after the last word; the table of commands must not be empty for this.
  words.pop_back();
  return words;
}

// The cases of the options whose values are words of their own.
std::string wordCases() {
  std::string cases;
  for (const Option& option : kOptions) {
    if (option.completion != Completion::Words) continue;
    // namesOf serves as the pattern unchanged, which works while options of this kind have one
    // name, as --align and --table-form do; a short name would need the " | " that valueCase puts
    // in. words() is called untested, so an option with Completion::Words must set it, and its
    // words must hold no single quote.
    cases += joinText({"    ", namesOf(option), ")\n      mapfile -t COMPREPLY < <(compgen -W '",
                       option.words(), "' -- \"$cur\")\n      return ;;\n"});
  }
  return cases;
}

// Each command's options, as a case of the command.
std::string commandCases() {
  std::string cases;
  for (const CliCommands::Command& command : CliCommands::all()) {
    std::string names;
    for (const Option& option : kOptions) {
      // --help comes in through its bits for every command. --version has none and is offered only
      // as a first word.
      if ((option.verbs & command.verb) != 0)
        names.append(names.empty() ? "" : " ").append(namesOf(option));
    }
    cases += joinText({"      ", command.name, ") options='", names, "' ;;\n"});
  }
  return cases;
}

}  // namespace

// The order of the script's parts matters. The first word is a command; then the case on $prev
// completes an option's value, before a "-" in the current word can be taken for an option; what
// is left gets file names. The options whose values cannot be guessed, such as --name, have a case
// that only returns, so that no files are offered for them. mapfile and compopt need bash 4 or
// later.
std::string bashCompletion() {
  return joinText(
      {"# bash completion for brontel-cli, written by brontel-cli's build from its table of\n"
       "# options: commands, options, their values, and file names where a file is wanted.\n"
       "_brontel_cli() {\n"
       "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
       "  local command=${COMP_WORDS[1]}\n"
       "  COMPREPLY=()\n"
       "  if ((COMP_CWORD == 1)); then\n"
       "    mapfile -t COMPREPLY < <(compgen -W '",
       firstWords(), "' -- \"$cur\")\n    return\n  fi\n  case $prev in\n",
       valueCase(Completion::File,
                 "      compopt -o filenames\n"
                 "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"),
       valueCase(Completion::Folder,
                 "      compopt -o filenames\n"
                 "      mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")\n"),
       wordCases(), valueCase(Completion::Nothing, ""),
       "  esac\n  if [[ $cur == -* ]]; then\n    local options\n    case $command in\n",
       commandCases(),
       "      *) options='--help' ;;\n"
       "    esac\n"
       "    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
       "    return\n"
       "  fi\n"
       "  compopt -o filenames\n"
       "  mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
       "}\n"
       "complete -F _brontel_cli brontel-cli\n"});
}

}  // namespace CliOptions

}  // namespace brontel
