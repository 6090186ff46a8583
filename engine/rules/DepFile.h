#pragma once

#include <span>
#include <string>
#include <string_view>

namespace brontel {

// A dependency file in Make's syntax, as compilers write with -MD -MP, which Make and Ninja read.
namespace DepFile {
// Whether the syntax can name the path: it has no escape for a line break.
bool canName(std::string_view path);
// "TARGETS: PREREQUISITES", then an empty rule for each prerequisite, so that one that has gone
// reruns the rule instead of stopping Make. Spaces and "#" are escaped with "\", "$" as "$$".
std::string rule(std::span<const std::string> targets, std::span<const std::string> prerequisites);
}  // namespace DepFile

}  // namespace brontel
