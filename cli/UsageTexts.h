/*
 * Holds the command line's error texts as constants whose slots are checked while compiling.
 * UsageText carries the number of values in its type, and its constructor scans the text for %1 to
 * %9 and stops the build if the slots and that number disagree. Callers hand a constant and its
 * values to CliMessages::usage, as Depfile::check does. The check covers the count alone: values
 * given in the wrong order still compile and produce a misleading message.
 */
#pragma once

#include <cstddef>
#include <string_view>

namespace brontel {

// A usage error's text, where %1, %2 ... stand for its `Values` values, in any order. A text
// whose slots are not exactly %1 to %Values does not compile, nor does a call of
// CliMessages::usage with another count of values.
template <std::size_t Values>
struct UsageText {
  // Being consteval, it runs for each constant during compilation, where reaching a throw is an
  // error, so neither throw can happen at run time. The parameter hides the member of the same
  // name, hence this->text in the body.
  consteval UsageText(const char* text) : text(text) {
    // Indexed by the digit itself, so element 0 stays unused. A slot is one digit, which limits a
    // text to nine values.
    bool seen[10] = {};
    std::size_t highest = 0;
    // Looks at pairs of characters; adding to i rather than subtracting from size() keeps an empty
    // text from wrapping around.
    for (std::size_t i = 0; i + 1 < this->text.size(); ++i) {
      // A percent sign before anything but 1 to 9 is plain text here. "%12" counts as slot 1
      // followed by the character 2.
      if (this->text[i] != '%' || this->text[i + 1] < '1' || this->text[i + 1] > '9') continue;
      const std::size_t slot = static_cast<std::size_t>(this->text[i + 1] - '0');
      // A slot may appear more than once, since this only marks it as present.
      seen[slot] = true;
      highest = slot > highest ? slot : highest;
    }
    // Finds gaps: with Values 2, "%1 and %3" fails here because slot 2 was never seen.
    for (std::size_t slot = 1; slot <= Values; ++slot)
      if (!seen[slot]) throw "a slot of the usage text is missing";
    // Finds extras: with Values 2, "%1 %2 %3" passes the loop above but leaves highest at 3. With
    // Values 0 the loop does nothing, and this line alone rejects any slot.
    if (highest != Values) throw "the usage text has more slots than values";
  }
  // A view, not a copy: it stays valid because the constants below are built from string literals,
  // which live as long as the program.
  std::string_view text;
};

// brontel-cli's usage errors, in English: each its name, its count of values and its text.
namespace CliMessages::Usage {

inline constexpr UsageText<0> MissingCommand{"missing command"};
inline constexpr UsageText<1> UnknownCommand{"unknown command '%1'"};
inline constexpr UsageText<1> UnknownOption{"unknown option '%1'"};
inline constexpr UsageText<1> NeedsValue{"option '%1' needs a value"};
inline constexpr UsageText<1> NeedsFileName{"option '%1' needs a file name"};
inline constexpr UsageText<1> NeedsSourceName{"option '%1' needs a name"};
inline constexpr UsageText<1> NeedsFolder{"option '%1' needs a folder"};
inline constexpr UsageText<1> NeedsAssetPath{"option '%1' needs a path"};
inline constexpr UsageText<0> MissingInput{"missing INPUT"};
inline constexpr UsageText<1> UnexpectedArgument{"unexpected argument '%1'"};
inline constexpr UsageText<0> SeveralInputsNeedFolder{"several inputs need -d DIR"};
// Slots are numbered by the order of the call's values, not by their place in the text, so %4 may
// stand before %3. Adjacent literals are joined before the check, so a slot may be in any piece,
// but each piece must bring its own space at the join.
inline constexpr UsageText<4> InvalidName{
    "invalid %1 '%2': use a C identifier (letters, digits and _, not starting with a digit) that "
    "is no C keyword and none of the names the C text uses (uint8_t and the other <stdint.h> "
    "names, %4, main), nor a C++ keyword with %3"};
inline constexpr UsageText<1> InvalidSection{
    "invalid --section '%1': use letters, digits, _ and . only, not starting with a digit"};
// The limit comes in as a value, so the text cannot fall out of step with the number the caller
// enforces.
inline constexpr UsageText<2> MachOSectionTooLong{
    "invalid --section '%1': a Mach-O segment or section name has at most %2 characters"};
inline constexpr UsageText<2> SectionHoldsNoBytes{
    "invalid --section '%1': sections named %2 hold no bytes, are thread-local or are never "
    "loaded, so the table would read as zeros"};
inline constexpr UsageText<2> InvalidAlignment{
    "--align needs a power of two from 1 to %2, not '%1'"};
inline constexpr UsageText<0> InvalidIncludePrefix{
    "invalid --include-prefix: it must not hold quotes, control characters or trigraphs"};
inline constexpr UsageText<2> InvalidTableForm{"invalid --table-form '%1': use %2"};
inline constexpr UsageText<0> AssetPathNeedsForm{"--asset-path needs --table-form incbin or embed"};
inline constexpr UsageText<1> FormNeedsFileNotStandardInput{
    "%1 needs INPUT as a file on disk, not standard input"};
inline constexpr UsageText<2> FormNeedsRegularFile{
    "%1 needs INPUT as a file on disk: '%2' is no regular file"};
inline constexpr UsageText<1> EmbedCannotName{
    "#embed cannot name '%1', which holds a quote, a control character or a trigraph, or ends "
    "in a backslash: use --table-form incbin"};
// %3 has to read on after "rename the file or", so it is a phrase starting with a verb.
inline constexpr UsageText<3> NoUsableName{
    "'%1' gives no usable array name ('%2'); rename the file or %3"};
inline constexpr UsageText<0> HeaderNeedsOutput{"--header needs -o FILE or -d DIR"};
inline constexpr UsageText<1> HeaderNeedsRegularFile{
    "--header needs -o FILE to be a regular file, beside which the header goes, not '%1'"};
inline constexpr UsageText<1> PartNeedsRegularFile{
    "--parts writes '%1', which must be a regular file or none"};
// A header named by swapping the extension for .h lands on the C file when -o already ends in .h.
inline constexpr UsageText<1> HeaderOverCFile{
    "--header would write '%1' over the C file itself; give -o a name that does not end in .h"};
// %3 follows a semicolon and must be a complete piece of advice, without a full stop.
inline constexpr UsageText<3> HeaderShadows{
    "the header '%1' would shadow <%2> on the include path; %3"};
inline constexpr UsageText<2> OutputIsDevice{
    "input '%1' would write '%2', which Windows takes for a device, not a file; rename the "
    "file or convert it alone with -o"};
inline constexpr UsageText<0> OutputAndFolder{"-o and -d cannot be used together"};
inline constexpr UsageText<0> NameWithSeveralInputs{
    "--name cannot be used with several inputs: each is named after its file"};
inline constexpr UsageText<0> SourceNameWithSeveralInputs{
    "--source-name cannot be used with several inputs"};
inline constexpr UsageText<0> AssetPathWithSeveralInputs{
    "--asset-path cannot be used with several inputs"};
inline constexpr UsageText<0> StandardInputNeedsSourceName{
    "standard input needs --source-name NAME to be named with -d"};
inline constexpr UsageText<0> NameNeedsFile{
    "name needs INPUT as a file name: standard input has no name to make an array name of"};
// Depfile::check passes the depfile first and the path it collides with second.
inline constexpr UsageText<2> SameFile{
    "'%1' and '%2' are the same file: the output would replace its input"};
inline constexpr UsageText<1> StandardOutputIsInput{
    "standard output is the input '%1' itself: the output would grow or overwrite its input; "
    "write to another file with -o"};
inline constexpr UsageText<3> BothWrite{"inputs '%1' and '%2' would both write %3"};
inline constexpr UsageText<3> BothDeclare{
    "inputs '%1' and '%2' would both declare %3; rename one of the files"};
// A hint rather than an error of its own; %1 is the program name to type before --help.
inline constexpr UsageText<1> TryHelp{"Try '%1 --help' for more information."};
inline constexpr UsageText<1> AlreadyReplaced{"already replaced: %1"};
inline constexpr UsageText<2> InvalidAddress{
    "invalid %1 '%2': use a number, in hex with 0x or in decimal"};
inline constexpr UsageText<0> NameWithSeveralAssets{
    "--name cannot be used with several assets: each is named after its file"};
inline constexpr UsageText<0> NameNeedsAsset{
    "--name needs ASSET: it names the table of one asset file"};
inline constexpr UsageText<2> ElfImageTakesNoElf{
    "'%1' is an ELF file, which holds its own addresses: %2 is for Intel HEX, S-record and raw "
    "images"};
// No article stands before %2, so the value must bring one, as in "a raw" or "an S-record".
inline constexpr UsageText<2> ImageNeedsElf{
    "'%1' is %2 image: give the linked ELF file with --elf, for the tables' addresses"};
inline constexpr UsageText<1> ImagePastLastAddress{
    "'%1' at that --base would run past the last address; give the address it starts at"};
inline constexpr UsageText<0> BundleNeedsOutput{
    "bundle needs -o FILE.c: it writes FILE.c and FILE.h beside it"};
inline constexpr UsageText<0> AssetPathBaseNeedsForm{
    "--asset-path-base needs --table-form incbin or embed"};
inline constexpr UsageText<0> DepfileNeedsOutput{
    "--depfile needs -o FILE or -d DIR: it names the files written"};
inline constexpr UsageText<0> BinarySymbolsNeedPath{
    "--binary-symbols needs INPUT as a path, which names the symbols, not standard input"};
// Raised by Depfile::check for targets and inputs alike, with the path as given.
inline constexpr UsageText<1> DepfileCannotName{
    "--depfile cannot name '%1' in Make's syntax, which has no escape for a line break"};
inline constexpr UsageText<2> OutputInBundle{
    "'%1' lies inside '%2', which bundle reads: the next run would bundle it too; write it "
    "outside the folder"};
inline constexpr UsageText<1> BundleHeaderName{
    "the C file includes its header '%1' by name, which must not hold quotes, backslashes, "
    "control characters or trigraphs; choose another -o"};
// The brackets in the second example keep the colons of an IPv6 address apart from the one before
// the port.
inline constexpr UsageText<1> InvalidGdbAddress{
    "invalid --gdb '%1': use HOST:PORT with a port from 1 to 65535, such as localhost:3333 or "
    "[::1]:3333"};
inline constexpr UsageText<2> InvalidParts{"--parts needs a whole number from 1 to %2, not '%1'"};
// These bounds are written into the text, unlike those of --parts above, so a change to the
// accepted range must be made here too.
inline constexpr UsageText<1> InvalidTimeout{
    "invalid --timeout '%1': use seconds from 0.001 to 3600, such as 5 or 0.5"};
inline constexpr UsageText<0> GdbNeedsElf{
    "--gdb needs --elf ELF: the linked file tells where each table lies"};
inline constexpr UsageText<0> GdbTakesNoBase{
    "--gdb reads the target's memory at its own addresses: --base is for raw images"};
inline constexpr UsageText<1> BundleHeaderOverCFile{
    "bundle would write its header '%1' over the C file itself; give -o a name that does not end "
    "in .h"};
}  // namespace CliMessages::Usage

}  // namespace brontel
