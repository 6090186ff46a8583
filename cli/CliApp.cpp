/*
 * Turns one argument list into an exit status: the arguments are parsed into a CliCommand, which
 * is then answered with a help text, the version or the command's own run. Exceptions from either
 * step end in the catch clauses of run, which write the message to err behind the program's name
 * and choose the status. Misuse gets a second line that points to the help.
 */
#include "CliApp.h"

#include <stdexcept>

#include "CliCommands.h"
#include "CliHelp.h"
#include "CliMessages.h"
#include "CliOptions.h"
#include "CommandFailure.h"
#include "Contact.h"
#include "FileError.h"
#include "Messages.h"
#include "UsageError.h"
#include "image/FirmwareImage.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

using CliMessages::kProgram;

// A usage error, and where to read more.
int misused(std::ostream& err, std::string_view what) {
  err << kProgram << ": " << what << '\n'
      << CliMessages::usage(CliMessages::Usage::TryHelp, kProgram) << '\n';
  return CliApp::kUsageError;
}

// What a parsed command line asks: its help, the version, or its run.
int answer(const CliCommand& command, std::ostream& out, std::ostream& err) {
  // Help comes first because it is valid without a verb; the table has no entry for kNoVerb.
  if (command.help)
    return CliMessages::print(out, command.verb == kNoVerb
                                       ? CliHelp::whole()
                                       : CliHelp::ofCommand(CliCommands::of(command.verb)));
  if (command.version)
    return CliMessages::print(out, joinText({kProgram, " ", kVersion, "\n", kLicenceNote, "\n"}));
  // With kNoVerb this lookup throws std::logic_error, which run reports as an unexpected failure.
  return CliCommands::of(command.verb).run(command, out, err);
}

}  // namespace

int CliApp::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    // Thrown inside the try, so that a bare call is reported like other misuse, with status 2.
    if (args.empty()) throw UsageError(CliMessages::usage(CliMessages::Usage::MissingCommand));
    return answer(CliOptions::parse(args), out, err);
  } catch (const UsageError& error) {
    return misused(err, error.what());
  } catch (const FirmwareImage::Refused& refused) {
    return misused(err, CliMessages::imageRefused(refused));
  } catch (const FileError& error) {
    err << kProgram << ": " << error.message(Messages::Language::English) << '\n';
    return kFileError;
  } catch (const FileFailure& failure) {
    err << kProgram << ": " << FileError(failure).message(Messages::Language::English) << '\n';
    return kFileError;
  } catch (const CommandFailure& error) {
    err << kProgram << ": " << error.what() << '\n';
    return kFileError;
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is a std::exception too, so its clause must stand before the general one.
    err << kProgram << ": " << Messages::outOfMemory(Messages::Language::English) << '\n';
    return kFileError;
  } catch (const std::exception& error) {
    // Whatever else ends a command: every file it had begun is gone with its owner.
    err << kProgram << ": " << CliMessages::unexpected(error.what()) << '\n';
    return kFileError;
  }
}

}  // namespace brontel
