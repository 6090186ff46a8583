#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "UsageTexts.h"
#include "image/AssetCheck.h"
#include "image/FirmwareImage.h"
#include "remote/RemoteFailure.h"

namespace brontel {

// The texts of brontel-cli itself, in English like its help: the usage errors, the help and the
// notices. The file-error texts come from the engine's Messages, as the window's do.
namespace CliMessages {
// A usage error's text with its values in their slots, each as messages show a value.
std::string fillSlots(std::string_view pattern, std::span<const std::string_view> values);
template <std::size_t N, typename... Values>
requires(sizeof...(Values) == N) std::string
    usage(const UsageText<N>& which, const Values&... values) {
  const std::array<std::string_view, N> all{std::string_view(values)...};
  return fillSlots(which.text, all);
}
inline constexpr std::string_view kProgram = "brontel-cli";

// The parts of --help around the commands and the options.
std::string_view inputHelp();
std::string_view exitStatusHelp();
// Writes a help or version text, or a command's answer; a failed write is a file error like
// any other. Returns 0, the status of success.
int print(std::ostream& out, std::string_view text);

// to-bin's notices.
std::string noByteFound(std::string_view text);
std::string utf16Text(std::string_view text);
// check's lines: a table found, and what is wrong with it or "ok".
std::string tableLine(const LinkedTable& table);
// `image` empty: the table was read from the running target.
std::string checkLine(std::string_view asset, std::string_view image, std::string_view elf,
                      const LinkedTable& table, const AssetComparison* comparison);
// check without assets: the tables in columns, then each section's total.
// check without assets: the tables in columns with the CRC-32 of each one's asset bytes where the
// image holds them, then each section's total.
std::string tableListing(const std::vector<LinkedTable>& tables,
                         const std::vector<std::optional<std::uint32_t>>& crcs);
// check: the usage error of sources that make no firmware image.
std::string imageRefused(const FirmwareImage::Refused& refused);
// check --bundle: an ASSET that is no file of the bundle.
std::string notInBundle(std::string_view folder);

// bundle's refusals, each naming the files it is about.
std::string bundleEmpty(std::string_view folder);
std::string bundleEmptyList(std::string_view file);
std::string bundleNameUnusable(std::string_view file, std::string_view name);
// `earlier` empty: the name is the index's own.
std::string bundleClash(std::string_view earlier, std::string_view file, std::string_view name);

// check --gdb: what stopped a table's read, and what stops the whole check.
std::string deviceRefused(std::uint64_t first, std::uint64_t last);
std::string deviceFailure(RemoteFailure::Kind kind, std::string_view server,
                          std::uint32_t timeoutMs, std::string_view detail);

// Any failure that has no words of its own.
std::string unexpected(std::string_view what);
// to-c's notice of a count that no 32-bit descriptor holds.
std::string countPast32Bits(std::string_view descriptor, std::uint64_t count);
}  // namespace CliMessages

}  // namespace brontel
