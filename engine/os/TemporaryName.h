#pragma once

#include <string>

namespace brontel::os {

// The folder part of a path, separator included; empty for a bare name.
std::string folderOf(const std::string& path);
// A short name beside `path`: any target name that fits the system fits this one too.
std::string temporaryNameFor(const std::string& path);
// How often a replace tries another temporary name, or waits for a file another program holds.
inline constexpr unsigned kReplaceAttempts = 64;

}  // namespace brontel::os
