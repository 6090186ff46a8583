#include "ConversionCommands.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "CliMessages.h"
#include "CliOptions.h"
#include "CommitFiles.h"
#include "ConversionPass.h"
#include "Depfile.h"
#include "FileError.h"
#include "Messages.h"
#include "OutputChecks.h"
#include "SaveResults.h"
#include "UsageError.h"
#include "ctext/CArrayWriter.h"
#include "ctext/CTextWriter.h"
#include "ctext/Crc32Source.h"
#include "ctext/NoListing.h"
#include "ctext/TableForm.h"
#include "os/FileIdentity.h"
#include "os/InputFile.h"
#include "os/MappedFile.h"
#include "os/OutputFile.h"
#include "os/ReplacingFile.h"
#include "rules/CSyntax.h"
#include "rules/FileKind.h"
#include "rules/PathRules.h"
#include "scan/CTextScanner.h"
#include "scan/ParallelTextScan.h"
#include "stream/BufferedByteSink.h"
#include "stream/ProgressValue.h"

namespace brontel {

namespace {

using CliMessages::kProgram;
constexpr std::string_view kStandardInputArg = "-";

namespace Use = CliMessages::Usage;

struct Job {
  std::string input;
  std::string shown;  // what the "Source-File" line shows and the kind comes from
  std::string arrayName;
  std::optional<std::string> output;  // none: standard output
  std::optional<std::string> header;
  std::string assetPath;                     // what an incbin or embed table names
  std::optional<std::string> binarySymbols;  // the path that objcopy's symbols are named after
};

namespace fs = std::filesystem;

// How messages name an input: "-" is standard input.
std::string inputName(const std::string& input) {
  return input == kStandardInputArg ? std::string(Messages::kStandardInput) : input;
}

// The file an input is, through any links; standard input by the file it reads.
std::optional<FileIdentity> identityOf(const std::string& input) {
  return input == kStandardInputArg ? FileIdentity::ofStandardInput() : FileIdentity::ofPath(input);
}

// What the "Source-File" line shows and the kind comes from.
std::string shownName(const CliCommand& command, const std::string& input) {
  return command.sourceName ? *command.sourceName : inputName(input);
}

// How an output name is compared with the others.
std::string outputKey(std::string path) {
  return PathRules::native().comparedName(std::move(path));
}

bool sameOutput(const std::string& a, const std::string& b) { return outputKey(a) == outputKey(b); }

// Whether both name one existing file, through any links, as cp compares them.
bool sameFile(const std::string& a, const std::string& b) {
  const auto identity = FileIdentity::ofPath(a);
  return identity && identity == FileIdentity::ofPath(b);
}

// The names a job's C text and header declare.
std::vector<std::string> symbolsOf(const Job& job) {
  GeneratedNames names(job.arrayName);
  std::vector<std::string> symbols{std::move(names.descriptor), std::move(names.table)};
  if (job.header) {
    for (std::string* name : {&names.size, &names.crc, &names.span, &names.guard})
      symbols.push_back(std::move(*name));
  }
  if (job.binarySymbols) {
    BinarySymbols binary(*job.binarySymbols);
    for (std::string* name : {&binary.start, &binary.end, &binary.size})
      symbols.push_back(std::move(*name));
  }
  return symbols;
}

// Refuses a plan that would replace an input, or whose jobs would clash when linked together.
// Each file is looked at once, so a batch of thousands is checked in linear time.
void checkJobs(const std::vector<Job>& jobs, const std::vector<std::string>& inputs) {
  // Standard input counts by the file it is, as standard output does.
  std::map<FileIdentity, std::string> inputFiles;
  for (const std::string& input : inputs)
    if (const auto identity = identityOf(input)) inputFiles.emplace(*identity, inputName(input));
  std::map<std::string, const Job*> outputs;
  std::map<std::string, const Job*> symbols;
  for (const Job& job : jobs) {
    for (const auto& output : {job.output, job.header}) {
      if (!output) continue;
      const auto identity = FileIdentity::ofPath(*output);
      const auto input = identity ? inputFiles.find(*identity) : inputFiles.end();
      if (input != inputFiles.end())
        throw UsageError(CliMessages::usage(Use::SameFile, *output, input->second));
    }
    const auto [earlier, fresh] = outputs.emplace(outputKey(*job.output), &job);
    if (!fresh)
      throw UsageError(
          CliMessages::usage(Use::BothWrite, earlier->second->input, job.input, *job.output));
    for (const std::string& symbol : symbolsOf(job)) {
      const auto [declared, first] = symbols.emplace(symbol, &job);
      if (!first)
        throw UsageError(
            CliMessages::usage(Use::BothDeclare, declared->second->input, job.input, symbol));
    }
  }
}

// Standard output that is one of the inputs would grow it without end or overwrite it as it is
// read, as cat refuses to.
void checkStandardOutput(const std::vector<std::string>& inputs) {
  const auto out = FileIdentity::ofStandardOutput();
  if (!out) return;
  for (const std::string& input : inputs)
    if (identityOf(input) == out)
      throw UsageError(CliMessages::usage(Use::StandardOutputIsInput, inputName(input)));
}

// One job writes its file, or standard output: neither may be one of the inputs.
void checkSingleJob(const Job& job, const std::vector<std::string>& inputs) {
  if (job.output) {
    checkJobs({job}, inputs);
  } else {
    checkStandardOutput(inputs);
  }
}

// Every name a job writes must fit its folder before any file is written. A header needs a
// folder beside a regular C file, and a name of its own.
void checkNames(const Job& job, std::string_view fix) {
  if (job.output) ReplacingFile::checkName(*job.output);
  if (!job.header) return;
  ReplacingFile::checkName(*job.header);
  OutputChecks::checkHeaderName(*job.header, fix);
  if (OutputChecks::isNoRegularFile(*job.output) || PathRules::native().namesDevice(*job.output))
    throw UsageError(CliMessages::usage(Use::HeaderNeedsRegularFile, *job.output));
  if (sameOutput(*job.header, *job.output) || sameFile(*job.header, *job.output))
    throw UsageError(CliMessages::usage(Use::HeaderOverCFile, *job.header));
}

// What an incbin or embed table names: --asset-path, or the input's absolute, canonical path.
// An input that does not exist is left to the conversion, which reports it as a file error.
std::string assetPathOf(const CliCommand& command, const std::string& input) {
  const TableForm form = command.style.form;
  if (!readsAssetFile(form)) return {};
  const std::string formName = "--table-form " + std::string(nameOf(form));
  if (input == kStandardInputArg)
    throw UsageError(CliMessages::usage(Use::FormNeedsFileNotStandardInput, formName));
  std::error_code error;
  const auto status = fs::status(PathRules::toFilesystem(input), error);
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw UsageError(CliMessages::usage(Use::FormNeedsRegularFile, formName, input));
  std::string path = command.assetPath.value_or("");
  if (!command.assetPath && fs::exists(status))
    path = PathRules::fromFilesystem(fs::canonical(PathRules::toFilesystem(input), error));
  if (form == TableForm::Embed && !CSyntax::fitsEmbedName(path))
    throw UsageError(CliMessages::usage(Use::EmbedCannotName, path));
  return path;
}

// brontel-cli name: the array name that a conversion would use, a line for each input, for build
// systems to ask once for many assets. Every name is checked before any is printed.
void printArrayName(const CliCommand& command, std::ostream& out) {
  const std::string_view option = command.forCMake ? "NAME" : "--name";
  std::string names;
  for (const std::string& input : command.inputs) {
    // --name names one input, and is checked with the command line.
    const std::string name =
        command.arrayName.value_or(CliOptions::arrayNameOf(input, command.header, option));
    // brontel_add_asset writes NAME.c, and the header beside it.
    if (command.header) {
      OutputChecks::checkHeaderName(
          headerBeside(name + ".c"),
          command.forCMake ? "give brontel_add_asset another NAME" : "give another --name");
    }
    names.append(name).append("\n");
  }
  CliMessages::print(out, names);
}

// Everything a command will write, checked before anything is.
std::vector<Job> plan(const CliCommand& command) {
  std::vector<Job> jobs;
  if (!command.directory) {
    Job job{command.inputs.front(),
            shownName(command, command.inputs.front()),
            command.arrayName.value_or(std::string(kDefaultArrayName)),
            command.output,
            {},
            assetPathOf(command, command.inputs.front()),
            {}};
    if (command.binarySymbols) job.binarySymbols = job.input;
    if (command.header) job.header = headerBeside(*command.output);
    checkNames(job, "choose another output name with -o");
    checkSingleJob(job, command.inputs);
    jobs.push_back(std::move(job));
    return jobs;
  }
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
    const std::string name =
        command.arrayName.value_or(CliOptions::arrayNameOf(shown, command.header));
    Job job{input, shown, name, folder + stem + ".c", {}, assetPathOf(command, input), {}};
    if (command.binarySymbols) job.binarySymbols = input;
    // The device would take the C text and report success.
    if (rules.namesDevice(*job.output))
      throw UsageError(CliMessages::usage(Use::OutputIsDevice, input, *job.output));
    if (command.header) job.header = folder + stem + ".h";
    checkNames(job, "rename the file, or convert it alone with -o");
    jobs.push_back(std::move(job));
  }
  checkJobs(jobs, command.inputs);
  return jobs;
}

// What a depfile names: the files the jobs write, and the files they read.
struct DepfilePaths {
  std::vector<std::string> targets, inputs;
};

DepfilePaths depfilePaths(const std::vector<Job>& jobs) {
  DepfilePaths paths;
  for (const Job& job : jobs) {
    for (const auto& output : {job.output, job.header})
      if (output) paths.targets.push_back(*output);
    if (job.input != kStandardInputArg) paths.inputs.push_back(job.input);
  }
  return paths;
}

// Every file a depfile names must be nameable in it, and it must replace none of them.
void checkDepfile(const std::string& depfile, const std::vector<Job>& jobs) {
  const DepfilePaths paths = depfilePaths(jobs);
  Depfile::check(depfile, paths.targets, paths.inputs);
}

InputFile openInput(const std::string& input) {
  if (input == kStandardInputArg)
    return InputFile::standardInput(std::string(Messages::kStandardInput));
  return InputFile(input, InputFile::Accept::Anything);
}

// A job's files, written and on the disk but not yet in place.
struct Converted {
  std::unique_ptr<ReplacingFile> target;
  std::unique_ptr<ReplacingFile> header;
};

// Streams the C text as it is made, so memory stays the same for any input size. Without -o it
// goes to standard output at once; otherwise the files wait for their commit.
Converted toC(const CliCommand& command, const Job& job, std::ostream& err) {
  InputFile input = openInput(job.input);             // first: a missing input creates no output
  Crc32Source source(input, job.header.has_value());  // the header's check value, read once
  const std::string& shown = job.shown;
  NoListing preview;
  ProgressValue progress;
  CArrayStyle style = command.style;
  style.assetPath = job.assetPath;
  style.externTable = job.header.has_value();  // a header is for C++ too
  style.binarySymbols = job.binarySymbols;
  CArrayWriter writer(style);
  auto convertInto = [&](ByteSink& sink) {
    CTextWriter listing(sink);
    ConversionPass(shown, source, SourceReader::kUntilEnd, writer, job.arrayName,
                   {preview, listing, progress});
    listing.flush();
  };
  auto noticeCount = [&] {
    if (writer.byteCount() > std::numeric_limits<std::uint32_t>::max())
      err << kProgram << ": " << CliMessages::countPast32Bits(job.arrayName, writer.byteCount())
          << '\n';
  };
  if (!job.output) {
    OutputFile standardOutput = OutputFile::standardOutput(std::string(Messages::kStandardOutput));
    convertInto(standardOutput);
    noticeCount();
    return {};
  }
  Converted files{std::make_unique<ReplacingFile>(*job.output, command.flush()), nullptr};
  if (job.header) files.header = std::make_unique<ReplacingFile>(*job.header, command.flush());
  convertInto(*files.target);
  if (files.header) {
    const PathRules rules = PathRules::native();
    CTextWriter lines(*files.header);
    writeCHeader(rules.sourceExtension(shown), rules.displayName(shown), job.arrayName,
                 {writer.byteCount(), source.crc32()}, lines, style);
    lines.flush();
    files.header->finish();
  }
  files.target->finish();
  noticeCount();
  return files;
}

// Converts every job first and replaces the files only once all have converted; the depfile,
// written last, names every input and output.
void toCAll(const CliCommand& command, const std::vector<Job>& jobs, std::ostream& err) {
  std::vector<Converted> converted;
  converted.reserve(jobs.size());
  for (const Job& job : jobs) converted.push_back(toC(command, job, err));
  std::vector<std::pair<ReplacingFile*, std::string>> files;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    for (const auto& [file, path] : {std::pair{converted[i].target.get(), jobs[i].output},
                                     std::pair{converted[i].header.get(), jobs[i].header}})
      if (file) files.emplace_back(file, *path);
  }
  std::unique_ptr<ReplacingFile> depfile;
  if (command.depfile) {
    const DepfilePaths paths = depfilePaths(jobs);
    depfile = Depfile::write(*command.depfile, paths.targets, paths.inputs, command.flush());
    files.emplace_back(depfile.get(), *command.depfile);
  }
  commitFiles(files);
}

// What a sweep of to-bin found.
struct Swept {
  std::uint64_t found = 0;
  bool utf16 = false;
};

// The bytes of a C text into `out`, as they are found, so memory stays the same for any input
// size. A regular file is read in pieces at their places, its regions scanned ahead in threads;
// a pipe, a device or standard input as it comes.
Swept sweep(InputFile& file, ByteSink& out) {
  BufferedByteSink buffered(out);
  Swept swept;
  if (file.regular() && file.size() > 0) {
    // Mapped for its addresses only: every read is a copy, so that no thread touches its pages.
    const MappedFile mapped(file);
    const auto result = ParallelTextScan::run(
        mapped.bytes(), buffered, file.name(),
        [&](std::span<const std::uint8_t> part, std::vector<std::uint8_t>& buffer) {
          return mapped.copy(part, buffer);
        });
    swept = {result.found, result.utf16};
  } else {
    NoListing preview, listing;
    ProgressValue progress;
    CTextScanner scanner(buffered, file.name());
    ConversionPass(file.name(), file, SourceReader::kUntilEnd, scanner, "",
                   {preview, listing, progress});
    swept = {scanner.bytesFound(), scanner.startsWithUtf16Mark()};
  }
  buffered.flush();
  return swept;
}

void toBin(const CliCommand& command, std::ostream& err) {
  const std::string& input = command.inputs.front();
  checkSingleJob(Job{input, {}, {}, command.output, {}, {}, {}}, command.inputs);
  InputFile file = openInput(input);
  auto scanInto = [&](ByteSink& out) {
    const Swept swept = sweep(file, out);
    if (swept.utf16) {
      err << kProgram << ": " << CliMessages::utf16Text(file.name()) << '\n';
    } else if (swept.found == 0) {
      err << kProgram << ": " << CliMessages::noByteFound(file.name()) << '\n';
    }
  };
  if (command.output) {
    ReplacingFile target(*command.output, command.flush());
    scanInto(target);
    target.commit();
    return;
  }
  OutputFile standardOutput = OutputFile::standardOutput(std::string(Messages::kStandardOutput));
  scanInto(standardOutput);
}

}  // namespace

void runToC(const CliCommand& command, std::ostream& err) {
  const std::vector<Job> jobs = plan(command);
  if (command.depfile) checkDepfile(*command.depfile, jobs);
  toCAll(command, jobs, err);
}

void runToBin(const CliCommand& command, std::ostream& err) { toBin(command, err); }

void runName(const CliCommand& command, std::ostream& out) { printArrayName(command, out); }

}  // namespace brontel
