#include "CliApp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "AsciiCase.h"
#include "BufferedByteSink.h"
#include "CArrayWriter.h"
#include "CSyntax.h"
#include "CTextScanner.h"
#include "CTextWriter.h"
#include "CliMessages.h"
#include "Contact.h"
#include "ConversionPass.h"
#include "FileError.h"
#include "FileKind.h"
#include "Messages.h"
#include "PathRules.h"
#include "ProgressValue.h"
#include "SaveResults.h"
#include "TableForm.h"
#include "os/FileIdentity.h"
#include "os/InputFile.h"
#include "os/OutputFile.h"
#include "os/ReplacingFile.h"

namespace brontel {

namespace {

constexpr const char* kProgram = "brontel-cli";
constexpr std::string_view kStandardInputArg = "-";

using Use = CliMessages::Usage;

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One C file to write, and where its header goes.
struct Job {
  std::string input;
  std::string shown;  // what the "Source-File" line shows and the kind comes from
  std::string arrayName;
  std::optional<std::string> output;  // none: standard output
  std::optional<std::string> header;
  std::string assetPath;  // what an incbin or embed table names
};

struct Command {
  std::string name;
  std::vector<std::string> inputs;
  std::optional<std::string> arrayName;
  std::optional<std::string> sourceName;
  std::optional<std::string> output;
  std::optional<std::string> directory;
  std::optional<std::string> assetPath;
  bool header = false;
  bool forCMake = false;  // name: errors speak of brontel_add_asset's NAME
  CArrayStyle style;
};

std::uint64_t parseAlignment(const std::string& text) {
  std::uint64_t value = 0;
  const bool digits =
      !text.empty() && text.size() <= 10 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits) value = std::stoull(text);
  if (!digits || !CSyntax::isAlignment(value))
    throw UsageError(CliMessages::usage(Use::InvalidAlignment, {text}));
  return value;
}

// "list, string, incbin or embed"
std::string tableFormList() {
  std::string list;
  const auto names = tableFormNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
    list += names[i].name;
  }
  return list;
}

// The option as the user gave it: "--output=x" gives "--output".
std::string_view optionName(std::string_view arg) { return arg.substr(0, arg.find('=')); }

Command parse(const std::vector<std::string>& args) {
  Command command;
  command.name = args.front();
  if (command.name != "to-c" && command.name != "to-bin" && command.name != "name")
    throw UsageError(CliMessages::usage(Use::UnknownCommand, {command.name}));
  const bool toC = command.name == "to-c";
  const bool naming = command.name == "name";
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Matches "--long VALUE", "--long=VALUE" and, where given, "-s VALUE".
    std::string value;
    auto option = [&](std::string_view longName, std::string_view shortName = {}) {
      if (optionsEnded) return false;
      if (arg == longName || (!shortName.empty() && arg == shortName)) {
        if (i + 1 >= args.size()) throw UsageError(CliMessages::usage(Use::NeedsValue, {arg}));
        value = args[++i];
        return true;
      }
      if (arg.size() > longName.size() && arg.starts_with(longName) &&
          arg[longName.size()] == '=') {
        value = arg.substr(longName.size() + 1);
        return true;
      }
      return false;
    };
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!naming && option("--output", "-o")) {
      if (value.empty())
        throw UsageError(CliMessages::usage(Use::NeedsFileName, {optionName(arg)}));
      // "-" is standard output, as it is standard input for INPUT.
      if (value == kStandardInputArg) {
        command.output.reset();
      } else {
        command.output = value;
      }
    } else if ((toC || naming) && option("--name")) {
      command.arrayName = value;
    } else if (toC && option("--source-name")) {
      if (value.empty())
        throw UsageError(CliMessages::usage(Use::NeedsSourceName, {optionName(arg)}));
      command.sourceName = value;
    } else if (toC && option("--dir", "-d")) {
      if (value.empty()) throw UsageError(CliMessages::usage(Use::NeedsFolder, {optionName(arg)}));
      command.directory = value;
    } else if (toC && option("--section")) {
      if (!CSyntax::isSectionName(value))
        throw UsageError(CliMessages::usage(Use::InvalidSection, {value}));
      if (CSyntax::holdsNoBytes(value))
        throw UsageError(CliMessages::usage(Use::SectionHoldsNoBytes, {value}));
      command.style.section = value;
    } else if (toC && option("--align")) {
      command.style.align = parseAlignment(value);
    } else if (toC && option("--include-prefix")) {
      if (!CSyntax::fitsHeaderName(value))
        throw UsageError(CliMessages::usage(Use::InvalidIncludePrefix));
      command.style.includePrefix = value;
    } else if (toC && option("--table-form")) {
      const auto form = tableFormNamed(value);
      if (!form)
        throw UsageError(CliMessages::usage(Use::InvalidTableForm, {value, tableFormList()}));
      command.style.form = *form;
    } else if (toC && option("--asset-path")) {
      if (value.empty())
        throw UsageError(CliMessages::usage(Use::NeedsAssetPath, {optionName(arg)}));
      command.assetPath = value;
    } else if ((toC || naming) && !optionsEnded && arg == "--header") {
      command.header = true;
    } else if (naming && !optionsEnded && arg == "--cmake") {
      command.forCMake = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      throw UsageError(CliMessages::usage(Use::UnknownOption, {arg}));
    } else {
      command.inputs.push_back(arg);
    }
  }
  if (command.inputs.empty()) throw UsageError(CliMessages::usage(Use::MissingInput));
  if (naming && command.inputs.front() == kStandardInputArg)
    throw UsageError(CliMessages::usage(Use::NameNeedsFile));
  if (command.assetPath && !readsAssetFile(command.style.form))
    throw UsageError(CliMessages::usage(Use::AssetPathNeedsForm));
  if (!command.directory && command.inputs.size() > 1)
    throw UsageError(toC ? CliMessages::usage(Use::SeveralInputsNeedFolder)
                         : CliMessages::usage(Use::UnexpectedArgument, {command.inputs[1]}));
  return command;
}

namespace fs = std::filesystem;

// What the "Source-File" line shows and the kind comes from.
std::string shownName(const Command& command, const std::string& input) {
  if (command.sourceName) return *command.sourceName;
  return input == kStandardInputArg ? std::string(Messages::kStandardInput) : input;
}

// How an output name is compared with the others: these file systems usually ignore case.
std::string outputKey(std::string path) {
#if defined(_WIN32) || defined(__APPLE__)
  for (char& c : path) c = asciiLower(c);
#endif
  return path;
}

bool sameOutput(const std::string& a, const std::string& b) { return outputKey(a) == outputKey(b); }

// Whether both name one existing file, through any links, as cp compares them.
bool sameFile(const std::string& a, const std::string& b) {
  const auto identity = FileIdentity::ofPath(a);
  return identity && identity == FileIdentity::ofPath(b);
}

// An existing output that is no regular file, or is standard output through a link.
bool isNoRegularFile(const std::string& path) {
  std::error_code error;
  const auto status = fs::status(PathRules::toFilesystem(path), error);
  if (!fs::exists(status)) return false;
  return !fs::is_regular_file(status) ||
         (fs::is_symlink(fs::symlink_status(PathRules::toFilesystem(path), error)) &&
          OutputFile::isStandardOutput(path));
}

// The names a job's C text and header declare.
std::vector<std::string> symbolsOf(const Job& job) {
  GeneratedNames names(job.arrayName);
  std::vector<std::string> symbols{std::move(names.descriptor), std::move(names.table)};
  if (job.header) {
    symbols.push_back(std::move(names.size));
    symbols.push_back(std::move(names.guard));
  }
  return symbols;
}

// Refuses a plan that would replace an input, or whose jobs would clash when linked together.
// Each file is looked at once, so a batch of thousands is checked in linear time.
void checkJobs(const std::vector<Job>& jobs, const std::vector<std::string>& inputs) {
  std::map<FileIdentity, const std::string*> inputFiles;
  for (const std::string& input : inputs) {
    if (input == kStandardInputArg) continue;
    if (const auto identity = FileIdentity::ofPath(input)) inputFiles.emplace(*identity, &input);
  }
  std::map<std::string, const Job*> outputs;
  std::map<std::string, const Job*> symbols;
  for (const Job& job : jobs) {
    for (const auto& output : {job.output, job.header}) {
      if (!output) continue;
      const auto identity = FileIdentity::ofPath(*output);
      const auto input = identity ? inputFiles.find(*identity) : inputFiles.end();
      if (input != inputFiles.end())
        throw UsageError(CliMessages::usage(Use::SameFile, {*output, *input->second}));
    }
    const auto [earlier, fresh] = outputs.emplace(outputKey(*job.output), &job);
    if (!fresh)
      throw UsageError(
          CliMessages::usage(Use::BothWrite, {earlier->second->input, job.input, *job.output}));
    for (const std::string& symbol : symbolsOf(job)) {
      const auto [declared, first] = symbols.emplace(symbol, &job);
      if (!first)
        throw UsageError(
            CliMessages::usage(Use::BothDeclare, {declared->second->input, job.input, symbol}));
    }
  }
}

// Standard output that is one of the inputs would grow it without end or overwrite it as it is
// read, as cat refuses to.
void checkStandardOutput(const std::vector<std::string>& inputs) {
  const auto out = FileIdentity::ofStandardOutput();
  if (!out) return;
  for (const std::string& input : inputs) {
    const bool standardInput = input == kStandardInputArg;
    const auto in = standardInput ? FileIdentity::ofStandardInput() : FileIdentity::ofPath(input);
    if (in == out)
      throw UsageError(
          CliMessages::usage(Use::StandardOutputIsInput,
                             {standardInput ? std::string(Messages::kStandardInput) : input}));
  }
}

// One job writes its file, or standard output: neither may be one of the inputs.
void checkSingleJob(const Job& job, const std::vector<std::string>& inputs) {
  if (job.output) {
    checkJobs({job}, inputs);
  } else {
    checkStandardOutput(inputs);
  }
}

// A header named like a standard or library header would replace that one for every file of
// the target. `fix` says how to choose another name.
void checkHeaderName(const std::string& header, std::string_view fix) {
  const std::string_view shadowed = CSyntax::shadowedHeader(PathRules::native().fileName(header));
  if (!shadowed.empty())
    throw UsageError(CliMessages::usage(Use::HeaderShadows, {header, shadowed, fix}));
}

// A header needs a folder beside a regular C file, and a name of its own. Both names must fit
// their folder before either file is written.
void checkHeader(const Job& job, std::string_view fix) {
  if (!job.header) return;
  ReplacingFile::checkName(*job.output);
  ReplacingFile::checkName(*job.header);
  checkHeaderName(*job.header, fix);
  if (isNoRegularFile(*job.output) || PathRules::native().namesDevice(*job.output))
    throw UsageError(CliMessages::usage(Use::HeaderNeedsRegularFile, {*job.output}));
  if (sameOutput(*job.header, *job.output) || sameFile(*job.header, *job.output))
    throw UsageError(CliMessages::usage(Use::HeaderOverCFile, {*job.header}));
}

// What an incbin or embed table names: --asset-path, or the input's absolute, canonical path.
// An input that does not exist is left to the conversion, which reports it as a file error.
std::string assetPathOf(const Command& command, const std::string& input) {
  const TableForm form = command.style.form;
  if (!readsAssetFile(form)) return {};
  const std::string formName = "--table-form " + std::string(nameOf(form));
  if (input == kStandardInputArg)
    throw UsageError(CliMessages::usage(Use::FormNeedsFileNotStandardInput, {formName}));
  std::error_code error;
  const auto status = fs::status(PathRules::toFilesystem(input), error);
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw UsageError(CliMessages::usage(Use::FormNeedsRegularFile, {formName, input}));
  std::string path = command.assetPath.value_or("");
  if (!command.assetPath && fs::exists(status))
    path = PathRules::fromFilesystem(fs::canonical(PathRules::toFilesystem(input), error));
  if (form == TableForm::Embed && !CSyntax::fitsEmbedName(path))
    throw UsageError(CliMessages::usage(Use::EmbedCannotName, {path}));
  return path;
}

// `option` is how the user gave the name: --name, or brontel_add_asset's NAME.
std::string invalidName(const std::string& name, std::string_view option = "--name") {
  return CliMessages::usage(
      Use::InvalidName,
      {option, name, option == "NAME" ? "HEADER" : "--header", descriptorTypeList()});
}

// The array name made from a file's stem, as -d and brontel_add_asset name their tables.
std::string nameFromFile(const std::string& file, bool header,
                         std::string_view nameOption = "--name") {
  const std::string name = CSyntax::identifierFromStem(PathRules::native().stem(file));
  if (!CSyntax::isArrayName(name, header))
    throw UsageError(CliMessages::usage(
        Use::NoUsableName,
        {file, name, nameOption == "--name" ? "use --name" : "give " + std::string(nameOption)}));
  return name;
}

int print(std::ostream& out, std::string_view text);

// brontel-cli name: the array name that a conversion would use, for build systems to ask.
int printArrayName(const Command& command, std::ostream& out) {
  const std::string_view option = command.forCMake ? "NAME" : "--name";
  std::string name;
  if (command.arrayName) {
    name = *command.arrayName;
    if (!CSyntax::isArrayName(name, command.header)) throw UsageError(invalidName(name, option));
  } else {
    name = nameFromFile(command.inputs.front(), command.header, option);
  }
  // brontel_add_asset writes NAME.c, and the header beside it.
  if (command.header) {
    checkHeaderName(HeaderBeside(name + ".c"), command.forCMake
                                                   ? "give brontel_add_asset another NAME"
                                                   : "give another --name");
  }
  return print(out, name + "\n");
}

// Everything a command will write, checked before anything is.
std::vector<Job> plan(const Command& command) {
  if (command.header && !command.output && !command.directory)
    throw UsageError(CliMessages::usage(Use::HeaderNeedsOutput));
  if (command.arrayName && !CSyntax::isArrayName(*command.arrayName, command.header))
    throw UsageError(invalidName(*command.arrayName));
  std::vector<Job> jobs;
  if (!command.directory) {
    Job job{command.inputs.front(),
            shownName(command, command.inputs.front()),
            command.arrayName.value_or(std::string(kDefaultArrayName)),
            command.output,
            {},
            assetPathOf(command, command.inputs.front())};
    if (command.header) job.header = HeaderBeside(*command.output);
    checkHeader(job, "choose another output name with -o");
    checkSingleJob(job, command.inputs);
    jobs.push_back(std::move(job));
    return jobs;
  }
  if (command.output) throw UsageError(CliMessages::usage(Use::OutputAndFolder));
  if (command.arrayName && command.inputs.size() > 1)
    throw UsageError(CliMessages::usage(Use::NameWithSeveralInputs));
  if (command.sourceName && command.inputs.size() > 1)
    throw UsageError(CliMessages::usage(Use::SourceNameWithSeveralInputs));
  if (command.assetPath && command.inputs.size() > 1)
    throw UsageError(CliMessages::usage(Use::AssetPathWithSeveralInputs));
  std::error_code error;
  if (!fs::is_directory(PathRules::toFilesystem(*command.directory), error)) {
    const bool exists = fs::exists(PathRules::toFilesystem(*command.directory), error);
    throw FileError::cannotCreate(*command.directory,
                                  std::generic_category().message(exists ? ENOTDIR : ENOENT));
  }

  const PathRules rules = PathRules::native();
  std::string folder = *command.directory;
  if (!folder.ends_with('/') && !folder.ends_with(fs::path::preferred_separator)) folder += '/';
  for (const std::string& input : command.inputs) {
    if (input == kStandardInputArg && !command.sourceName)
      throw UsageError(CliMessages::usage(Use::StandardInputNeedsSourceName));
    const std::string shown = shownName(command, input);
    const std::string stem = rules.stem(shown);
    const std::string name = command.arrayName.value_or(nameFromFile(shown, command.header));
    Job job{input, shown, name, folder + stem + ".c", {}, assetPathOf(command, input)};
    // The device would take the C text and report success.
    if (rules.namesDevice(*job.output))
      throw UsageError(CliMessages::usage(Use::OutputIsDevice, {input, *job.output}));
    if (command.header) job.header = folder + stem + ".h";
    checkHeader(job, "rename the file, or convert it alone with -o");
    jobs.push_back(std::move(job));
  }
  checkJobs(jobs, command.inputs);
  return jobs;
}

InputFile openInput(const std::string& input) {
  if (input == kStandardInputArg) return InputFile::standardInput();
  return InputFile(input, InputFile::Accept::Anything);
}

class NoLines : public LineSink {
 public:
  void append(std::string_view) override {}
};

// A job's files, written and on the disk but not yet in place.
struct Converted {
  std::unique_ptr<ReplacingFile> target;
  std::unique_ptr<ReplacingFile> header;
};

// Streams the C text as it is made, so memory stays the same for any input size. Without -o it
// goes to standard output at once; otherwise the files wait for their commit.
Converted toC(const Command& command, const Job& job) {
  InputFile source = openInput(job.input);  // first: a missing input creates no output
  const std::string& shown = job.shown;
  NoLines preview;
  ProgressValue progress;
  CArrayStyle style = command.style;
  style.assetPath = job.assetPath;
  style.externTable = job.header.has_value();  // a header is for C++ too
  CArrayWriter writer(style);
  auto convertInto = [&](ByteSink& sink) {
    CTextWriter listing(sink);
    ConversionPass(shown, source, SourceReader::kUntilEnd, writer, job.arrayName,
                   {preview, listing, progress});
    listing.flush();
  };
  if (!job.output) {
    OutputFile standardOutput = OutputFile::standardOutput();
    convertInto(standardOutput);
    return {};
  }
  Converted files{std::make_unique<ReplacingFile>(*job.output), nullptr};
  if (job.header) files.header = std::make_unique<ReplacingFile>(*job.header);
  convertInto(*files.target);
  if (files.header) {
    const PathRules rules = PathRules::native();
    CTextWriter lines(*files.header);
    WriteCHeader(rules.sourceExtension(shown), rules.displayName(shown), job.arrayName,
                 writer.byteCount(), lines, style);
    lines.flush();
    files.header->finish();
  }
  files.target->finish();
  return files;
}

// A commit that failed after others had replaced their files.
class PartlyCommitted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Converts every job first and replaces the files only once all have converted.
void toCAll(const Command& command, const std::vector<Job>& jobs) {
  std::vector<Converted> converted;
  converted.reserve(jobs.size());
  for (const Job& job : jobs) converted.push_back(toC(command, job));
  std::string committed;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    try {
      for (const auto& [file, path] : {std::pair{converted[i].target.get(), jobs[i].output},
                                       std::pair{converted[i].header.get(), jobs[i].header}}) {
        if (!file) continue;
        file->commit();
        committed += (committed.empty() ? "'" : ", '") + *path + "'";
      }
    } catch (const FileError& error) {
      if (committed.empty()) throw;
      throw PartlyCommitted(error.message(Messages::Language::English) + "\n" +
                            CliMessages::usage(Use::AlreadyReplaced, {committed}));
    }
  }
}

void toBin(const Command& command, std::ostream& err) {
  const std::string& input = command.inputs.front();
  checkSingleJob(Job{input, {}, {}, command.output, {}, {}}, command.inputs);
  InputFile source = openInput(input);
  NoLines preview, listing;
  ProgressValue progress;
  // The bytes go out as they are found: memory stays the same for any input size.
  auto scanInto = [&](ByteSink& out) {
    BufferedByteSink buffered(out);
    CTextScanner scanner(buffered, source.name());
    ConversionPass(source.name(), source, SourceReader::kUntilEnd, scanner, "",
                   {preview, listing, progress});
    buffered.flush();
    if (scanner.startsWithUtf16Mark()) {
      err << kProgram << ": " << CliMessages::utf16Text(source.name()) << '\n';
    } else if (scanner.bytesFound() == 0) {
      err << kProgram << ": " << CliMessages::noByteFound(source.name()) << '\n';
    }
  };
  if (command.output) {
    ReplacingFile target(*command.output);
    scanInto(target);
    target.commit();
    return;
  }
  OutputFile standardOutput = OutputFile::standardOutput();
  scanInto(standardOutput);
}

// Help and version texts; a failed write is a file error like any other.
int print(std::ostream& out, std::string_view text) {
  out << text;
  out.flush();
  if (!out) {
    throw FileError::writeFailed(Messages::kStandardOutput, std::strerror(errno ? errno : EIO));
  }
  return CliApp::kOk;
}

// "(.bmp/.jpg picture, .wav, .mp3)": the known extensions, grouped by kind.
std::string kindsList() {
  std::string list;
  const auto extensions = knownExtensions();
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    const bool sameKindNext =
        i + 1 < extensions.size() && extensions[i + 1].kind == extensions[i].kind;
    const bool sameKindBefore = i > 0 && extensions[i - 1].kind == extensions[i].kind;
    if (i > 0) list.append(sameKindBefore ? "/" : ", ");
    list.append(extensions[i].extension);
    if (!sameKindNext && extensions[i].kind == FileKind::Picture) list.append(" picture");
  }
  return std::string("(").append(list).append(")");
}

// The help's lines of the forms, from the forms' table: "    list     the default: ...".
std::string formLines() {
  std::string lines;
  for (const TableFormName& form : tableFormNames()) {
    if (!lines.empty()) lines += '\n';
    std::string name(form.name);
    name.resize(9, ' ');
    lines.append(21, ' ').append(name).append(form.help);
  }
  return lines;
}

// `text` with its one `placeholder` replaced by `value`.
std::string fillIn(std::string text, std::string_view placeholder, std::string_view value) {
  return text.replace(text.find(placeholder), placeholder.size(), value);
}

}  // namespace

std::string CliApp::usage() {
  std::string text = fillIn(std::string(CliMessages::help()), "KINDS", kindsList());
  text = fillIn(std::move(text), "FORMS", formLines());
  return fillIn(std::move(text), "DEFAULT_NAME", kDefaultArrayName);
}

int CliApp::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty()) throw UsageError(CliMessages::usage(Use::MissingCommand));
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    if (std::find_if(args.begin(), optionsEnd, [](const std::string& arg) {
          return arg == "--help" || arg == "-h";
        }) != optionsEnd) {
      return print(out, usage());
    }
    if (args.front() == "--version") {
      if (args.size() > 1) throw UsageError(CliMessages::usage(Use::UnexpectedArgument, {args[1]}));
      return print(out, std::string(kProgram) + ' ' + std::string(kVersion) + '\n' +
                            std::string(kLicenceNote) + '\n');
    }
    const Command command = parse(args);
    if (command.name == "name") return printArrayName(command, out);
    if (command.name == "to-c") {
      toCAll(command, plan(command));
    } else {
      toBin(command, err);
    }
    return kOk;
  } catch (const UsageError& error) {
    err << kProgram << ": " << error.what() << '\n'
        << CliMessages::usage(Use::TryHelp, {kProgram}) << '\n';
    return kUsageError;
  } catch (const FileError& error) {
    err << kProgram << ": " << error.message(Messages::Language::English) << '\n';
    return kFileError;
  } catch (const PartlyCommitted& error) {
    err << kProgram << ": " << error.what() << '\n';
    return kFileError;
  } catch (const std::bad_alloc&) {
    err << kProgram << ": " << Messages::outOfMemory(Messages::Language::English) << '\n';
    return kFileError;
  }
}

}  // namespace brontel
