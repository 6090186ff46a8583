#include "CliApp.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "ByteLiteralScanner.h"
#include "CArrayWriter.h"
#include "Contact.h"
#include "ConversionPass.h"
#include "FileError.h"
#include "LineFileWriter.h"
#include "ProgressValue.h"
#include "SaveResults.h"
#include "os/InputFile.h"
#include "os/OutputFile.h"
#include "os/ReplacingFile.h"

namespace brontel {

namespace {

constexpr const char* kProgram = "brontel-cli";

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Command {
  std::string name;
  std::string input;
  std::string arrayName = "File1";
  std::optional<std::string> output;
};

Command parse(const std::vector<std::string>& args) {
  Command command;
  command.name = args.front();
  if (command.name != "to-c" && command.name != "to-bin")
    throw UsageError("unknown command '" + command.name + "'");
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const std::string& option) -> std::string {
      if (i + 1 >= args.size()) throw UsageError("option '" + option + "' needs a value");
      return args[++i];
    };
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && command.name == "to-c" && arg == "--name") {
      command.arrayName = value(arg);
    } else if (!optionsEnded && command.name == "to-c" && arg.starts_with("--name=")) {
      command.arrayName = arg.substr(7);
    } else if (!optionsEnded && (arg == "-o" || arg == "--output")) {
      command.output = value(arg);
    } else if (!optionsEnded && arg.starts_with("--output=")) {
      command.output = arg.substr(9);
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option '" + arg + "'");
    } else if (command.input.empty()) {
      command.input = arg;
    } else {
      throw UsageError("unexpected argument '" + arg + "'");
    }
  }
  if (command.input.empty()) throw UsageError("missing INPUT");
  return command;
}

// The conversion reads exactly the size the file has when opened, so it needs a real file.
InputFile openInput(const std::string& path) {
  InputFile source(path);
  if (!source.regular()) throw FileError::cannotOpen(path, "not a regular file");
  return source;
}

class NoLines : public LineSink {
 public:
  void clear() override {}
  void append(std::string_view) override {}
};

// Streams the C text as it is made, so memory stays the same for any input size.
void toC(const Command& command) {
  InputFile source = openInput(command.input);  // first: a missing input creates no output
  NoLines preview;
  ProgressValue progress;
  CArrayWriter writer;
  auto convertInto = [&](ByteSink& sink) {
    LineFileWriter listing(sink);
    ConversionPass(command.input, source, source.size(), writer, command.arrayName,
                   {preview, listing, progress});
    listing.flush();
  };
  if (command.output) {
    ReplacingFile target(*command.output);
    convertInto(target);
    target.commit();
  } else {
    OutputFile standardOutput = OutputFile::standardOutput();
    convertInto(standardOutput);
  }
}

void toBin(const Command& command) {
  InputFile source = openInput(command.input);
  NoLines preview, listing;
  ProgressValue progress;
  HeldBytes held;
  ByteLiteralScanner scanner(held);
  ConversionPass(command.input, source, source.size(), scanner, "", {preview, listing, progress});
  if (command.output) {
    SaveHeldBytes(held, *command.output);
    return;
  }
  OutputFile standardOutput = OutputFile::standardOutput();
  held.stream().writeTo(standardOutput);
}

}  // namespace

const char* CliApp::usage() {
  return R"(Usage:
  brontel-cli to-c INPUT [--name NAME] [-o FILE]
  brontel-cli to-bin INPUT [-o FILE]
  brontel-cli --help | --version

Commands:
  to-c     Convert any file into C source: a comment header, an include line chosen by the
           extension (.bmp/.jpg picture, .wav, .mp3), the bytes as "const uint8_t NAME_Table[]"
           in rows of 16 "0xAB," entries, and a descriptor structure with the byte count.
           Lines end with CR LF.
  to-bin   Collect every byte literal "0x" or "0X" followed by two hex digits in a C text, in
           order, and write those bytes.

Options:
  --name NAME      array name for to-c (default File1); used exactly as typed
  -o, --output FILE
                   write FILE instead of standard output; FILE is replaced only once the
                   whole result is written, so a failure leaves an existing FILE unchanged
  --help           show this text
  --version        show the version

Exit status: 0 success, 1 file error (cannot open, create, read or write), 2 usage error.
)";
}

int CliApp::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty()) throw UsageError("missing command");
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    if (std::find_if(args.begin(), optionsEnd, [](const std::string& arg) {
          return arg == "--help" || arg == "-h";
        }) != optionsEnd) {
      out << usage();
      return kOk;
    }
    if (args.front() == "--version") {
      out << kProgram << ' ' << kVersion << '\n';
      return kOk;
    }
    const Command command = parse(args);
    if (command.name == "to-c") {
      toC(command);
    } else {
      toBin(command);
    }
    return kOk;
  } catch (const UsageError& error) {
    err << kProgram << ": " << error.what() << "\nTry '" << kProgram
        << " --help' for more information.\n";
    return kUsageError;
  } catch (const FileError& error) {
    err << kProgram << ": " << error.what() << '\n';
    return kFileError;
  } catch (const std::bad_alloc&) {
    err << kProgram << ": out of memory\n";
    return kFileError;
  }
}

}  // namespace brontel
