/*
 * Builds the help texts in two passes. First the usage lines, option help and examples, and for
 * the whole help the summaries, are put together from the tables of commands and options; then
 * withDefaults fills in KINDS and DEFAULT_NAME across the finished text. Both entry points share
 * helpers that take a span of commands: whole passes the full table, ofCommand a span of one.
 */
#include "CliHelp.h"

#include "CliMessages.h"
#include "CliOptions.h"
#include "SaveResults.h"
#include "rules/FileKind.h"
#include "text/TextJoin.h"

namespace brontel {

namespace CliHelp {

namespace {

// Where a command's summary and an example's words begin.
constexpr std::size_t kSummaryColumn = 11;

// "(.bmp/.jpg picture, .wav, .mp3)": the known extensions, grouped by kind.
std::string kindsList() {
  std::string list;
  const auto extensions = knownExtensions();
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    // Only neighbours are compared, so extensions of one kind must stand together in the list; a
    // kind split over two places would show as two groups.
    const bool sameKindNext =
        i + 1 < extensions.size() && extensions[i + 1].kind == extensions[i].kind;
    const bool sameKindBefore = i > 0 && extensions[i - 1].kind == extensions[i].kind;
    if (i > 0) list.append(sameKindBefore ? "/" : ", ");
    list.append(extensions[i].extension);
    if (!sameKindNext && extensions[i].kind == FileKind::Picture) list.append(" picture");
  }
  return std::string("(").append(list).append(")");
}

// `text` with every `placeholder` replaced by `value`.
std::string fillIn(std::string text, std::string_view placeholder, std::string_view value) {
  // The search goes on behind the inserted value, so a value that contains the placeholder is not
  // expanded again. The placeholder must not be empty, as an empty one is found at every position.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

// A synopsis with its {options} and {--long} filled in from the option table.
std::string synopsisLine(const CliCommands::Command& command, std::string_view synopsis) {
  std::string line;
  while (!synopsis.empty()) {
    const std::size_t open = synopsis.find('{');
    // Without a brace left, open is npos and substr takes the whole rest.
    line.append(synopsis.substr(0, open));
    if (open == std::string_view::npos) break;
    // Every brace a synopsis opens must be closed. In "INPUT {options}" open is 6 and close 14, so
    // the slot is the 7 characters between.
    const std::size_t close = synopsis.find('}', open);
    const std::string_view slot = synopsis.substr(open + 1, close - open - 1);
    line += slot == "options" ? CliOptions::optionList(command.verb) : CliOptions::optionUse(slot);
    synopsis.remove_prefix(close + 1);
  }
  return line;
}

// "Usage: brontel-cli ..." and "  or:  brontel-cli ..." for each of the commands' synopses.
std::string usageLines(std::span<const CliCommands::Command> commands, bool withAlone) {
  std::string text;
  auto add = [&](std::string_view line) {
    // Both openings are seven columns wide, which keeps the program's name aligned over all lines.
    text.append(text.empty() ? "Usage: " : "  or:  ")
        .append(CliMessages::kProgram)
        .append(" ")
        .append(line)
        .append("\n");
  };
  for (const CliCommands::Command& command : commands)
    for (const std::string_view synopsis : command.synopses)
      add(joinText({command.name, " ", synopsisLine(command, synopsis)}));
  if (withAlone) {
    std::string alone;  // "--help | --version"
    for (const CliOptions::Option& option : CliOptions::options())
      if (option.alone) alone.append(alone.empty() ? "" : " | ").append(option.longName);
    add(alone);
  }
  return text;
}

std::string examples(std::span<const CliCommands::Command> commands) {
  std::string text = "Examples:\n";
  for (const CliCommands::Command& command : commands)
    for (const CliCommands::Example& example : command.examples)
      text += joinText(
          {"  ", example.line, "\n", std::string(kSummaryColumn, ' '), example.says, "\n"});
  return text;
}

std::string withDefaults(std::string text) {
  // The words are matched as bare letters, in option help and examples too, so KINDS inside a
  // longer word would also be replaced.
  text = fillIn(std::move(text), "KINDS", kindsList());
  return fillIn(std::move(text), "DEFAULT_NAME", kDefaultArrayName);
}

}  // namespace

std::string whole() {
  const auto commands = CliCommands::all();
  std::string summaries = "Commands:\n";
  for (const CliCommands::Command& command : commands) {
    std::string name(command.name);
    // Two spaces and nine columns of name reach column 11, where the summary starts. A name longer
    // than nine characters would be cut, and one of nine would touch the summary.
    name.resize(kSummaryColumn - 2, ' ');
    summaries += joinText({"  ", name, indentedLines(command.summary, kSummaryColumn), "\n"});
  }
  return withDefaults(joinText({usageLines(commands, true), "\n", summaries, "\n",
                                CliMessages::inputHelp(), "\nOptions:\n", CliOptions::optionHelp(),
                                "\n", examples(commands), "\n", CliMessages::exitStatusHelp()}));
}

std::string ofCommand(const CliCommands::Command& command) {
  // Points at the caller's command without copying it, and is used only during this call.
  const std::span<const CliCommands::Command> one(&command, 1);
  return withDefaults(joinText({usageLines(one, false), "\nOptions:\n",
                                CliOptions::optionHelp(command.verb), "\n", examples(one)}));
}

}  // namespace CliHelp

}  // namespace brontel
