#pragma once

#include <string>
#include <string_view>

namespace brontel {

// What every command that writes C text checks of its outputs before it writes any.
namespace OutputChecks {
// An existing output that is no regular file, or is standard output through a link.
bool isNoRegularFile(const std::string& path);
// A header named like a standard or library header would replace that one for every file of
// the target: a UsageError, whose `fix` says how to choose another name.
void checkHeaderName(const std::string& header, std::string_view fix);
}  // namespace OutputChecks

}  // namespace brontel
