#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace brontel {

// The texts of brontel-cli itself, in English like its help: the usage errors, the help and the
// notices. The file-error texts come from the engine's Messages, as the window's do.
class CliMessages {
 public:
  // The CLI's usage errors, in English; %1, %2 and %3 stand for the values, in order.
  enum class Usage {
    MissingCommand,
    UnknownCommand,
    UnknownOption,
    NeedsValue,
    NeedsFileName,
    NeedsSourceName,
    NeedsFolder,
    NeedsAssetPath,
    MissingInput,
    UnexpectedArgument,
    SeveralInputsNeedFolder,
    InvalidName,
    InvalidSection,
    SectionHoldsNoBytes,
    InvalidAlignment,
    InvalidIncludePrefix,
    InvalidTableForm,
    AssetPathNeedsForm,
    FormNeedsFileNotStandardInput,
    FormNeedsRegularFile,
    EmbedCannotName,
    NoUsableName,
    HeaderNeedsOutput,
    HeaderNeedsRegularFile,
    HeaderOverCFile,
    HeaderShadows,
    OutputIsDevice,
    OutputAndFolder,
    NameWithSeveralInputs,
    SourceNameWithSeveralInputs,
    AssetPathWithSeveralInputs,
    StandardInputNeedsSourceName,
    NameNeedsFile,
    SameFile,
    StandardOutputIsInput,
    BothWrite,
    BothDeclare,
    TryHelp,
    AlreadyReplaced,
  };
  static std::string usage(Usage which, std::initializer_list<std::string_view> values = {});
  // The CLI's --help; KINDS, DEFAULT_NAME and FORMS stand for what the tables say.
  static std::string_view help();

  // to-bin's notices.
  static std::string noByteFound(std::string_view text);
  static std::string utf16Text(std::string_view text);
};

}  // namespace brontel
