#include "CliMessages.h"

#include <iterator>

#include "Messages.h"
#include "TextJoin.h"

namespace brontel {

std::string CliMessages::noByteFound(std::string_view text) {
  return joinText({"notice: no byte literal (0x and two hex digits) found in '",
                   Messages::shown(text), "': the output is empty"});
}

std::string CliMessages::utf16Text(std::string_view text) {
  return joinText({"notice: '", Messages::shown(text),
                   "' starts with a UTF-16 byte-order mark, but to-bin reads 8-bit text (ASCII, "
                   "UTF-8 or a code page): save it as UTF-8 and convert it again"});
}

namespace {

// In the order of CliMessages::Usage.
constexpr std::string_view kUsage[] = {
    "missing command",
    "unknown command '%1'",
    "unknown option '%1'",
    "option '%1' needs a value",
    "option '%1' needs a file name",
    "option '%1' needs a name",
    "option '%1' needs a folder",
    "option '%1' needs a path",
    "missing INPUT",
    "unexpected argument '%1'",
    "several inputs need -d DIR",
    "invalid %1 '%2': use a C identifier (letters, digits and _, not starting with a digit) that "
    "is no C keyword and none of the names the C text uses (uint8_t and the other <stdint.h> "
    "names, %4, main), nor a C++ keyword with %3",
    "invalid --section '%1': use letters, digits, _ and . only, not starting with a digit",
    "invalid --section '%1': sections named .bss, .sbss, .lbss, .tbss, .tdata or .noinit (or "
    "their .NAME. children) or .gnu.linkonce.b., .sb. or .tb. hold no bytes, are thread-local "
    "or are never loaded, so the table would read as zeros",
    "--align needs a power of two from 1 to 268435456, not '%1'",
    "invalid --include-prefix: it must not hold quotes, control characters or trigraphs",
    "invalid --table-form '%1': use %2",
    "--asset-path needs --table-form incbin or embed",
    "%1 needs INPUT as a file on disk, not standard input",
    "%1 needs INPUT as a file on disk: '%2' is no regular file",
    "#embed cannot name '%1', which holds a quote, a control character or a trigraph, or ends "
    "in a backslash: use --table-form incbin",
    "'%1' gives no usable array name ('%2'); rename the file or %3",
    "--header needs -o FILE or -d DIR",
    "--header needs -o FILE to be a regular file, beside which the header goes, not '%1'",
    "--header would write '%1' over the C file itself; give -o a name that does not end in .h",
    "the header '%1' would shadow <%2> on the include path; %3",
    "input '%1' would write '%2', which Windows takes for a device, not a file; rename the "
    "file or convert it alone with -o",
    "-o and -d cannot be used together",
    "--name cannot be used with several inputs: each is named after its file",
    "--source-name cannot be used with several inputs",
    "--asset-path cannot be used with several inputs",
    "standard input needs --source-name NAME to be named with -d",
    "name needs INPUT as a file name: standard input has no name to make an array name of",
    "'%1' and '%2' are the same file: the output would replace its input",
    "standard output is the input '%1' itself: the output would grow or overwrite its input; "
    "write to another file with -o",
    "inputs '%1' and '%2' would both write %3",
    "inputs '%1' and '%2' would both declare %3; rename one of the files",
    "Try '%1 --help' for more information.",
    "already replaced: %1",
};
static_assert(std::size(kUsage) ==
              static_cast<std::size_t>(CliMessages::Usage::AlreadyReplaced) + 1);

}  // namespace

std::string CliMessages::usage(Usage which, std::initializer_list<std::string_view> values) {
  const std::string_view pattern = kUsage[static_cast<std::size_t>(which)];
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::size_t slot = i + 1 < pattern.size() && pattern[i] == '%'
                                 ? static_cast<std::size_t>(pattern[i + 1] - '1')
                                 : values.size();
    if (slot < values.size()) {
      text += Messages::shown(values.begin()[slot]);
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string_view CliMessages::help() {
  return R"(Usage: brontel-cli to-c INPUT [OPTIONS] [-o FILE]
  or:  brontel-cli to-c INPUT... -d DIR [OPTIONS]
  or:  brontel-cli to-bin INPUT [-o FILE]
  or:  brontel-cli name INPUT [--name NAME] [--header] [--cmake]
  or:  brontel-cli --help | --version

Commands:
  to-c     Convert any file into C source: a comment header, an include line chosen by the
           extension KINDS, the bytes as "const uint8_t NAME_Table[]"
           in rows of 16 "0xAB," entries, and a descriptor structure with the byte count.
           Lines end with CR LF.
  to-bin   Collect every byte literal "0x" or "0X" followed by two hex digits in a C text, in
           order, and write those bytes.
  name     Print the array name that to-c -d gives INPUT (or NAME, checked), for build systems;
           --cmake words its errors for brontel_add_asset.

INPUT is a file, or - for standard input. Every input is read to its end, whatever its kind:
a file, a pipe or a device.

Options:
  -o, --output FILE
                   write FILE instead of standard output; FILE is replaced only once the
                   whole result is written and on the disk, so a failure leaves an existing
                   FILE unchanged
  -d, --dir DIR    to-c: write DIR/STEM.c for each INPUT, named after its file: every
                   character of the stem outside A-Z, a-z, 0-9 and _ becomes _, and a leading
                   digit gets a _ in front (snd-1.wav gives snd_1, 2logo.bmp gives _2logo)
  --name NAME      to-c: the array name (default DEFAULT_NAME); a C identifier that is no keyword
  --source-name NAME
                   to-c: the name the "Source-File" line shows, whose extension also picks
                   the kind (default: the file's name, or stdin for standard input)
  --header         to-c: also write a header beside the C file (logo.c gives logo.h) that
                   declares NAME_Table, NAME and the byte count NAME_SIZE
  --section NAME   to-c: place the table in the linker section NAME, such as .ExtFlash (ELF,
                   COFF), or SEGMENT,SECTION on Mach-O, such as __DATA,__assets
  --align N        to-c: align the table to N bytes, a power of two (DMA often needs 4 or 32)
  --table-form FORM
                   to-c: how the table is defined, for compile time; FORM is one of
FORMS
  --asset-path PATH
                   to-c: with incbin or embed, the path the compiler reads INPUT from
                   (default: INPUT's absolute, canonical path)
  --include-prefix PREFIX
                   to-c: what stands before the library header in the include line
                   (default ..\, so "../" suits GCC on Linux, and "" an include path)
  --help           show this text
  --version        show the version and the licence

Exit status:
  0  success
  1  file error: an input cannot be opened or read, an output cannot be created or written
  2  usage error: an unknown command or option, or a missing or invalid value
)";
}

}  // namespace brontel
