#pragma once

#include <memory>
#include <string>
#include <vector>

#include "os/ReplacingFile.h"

namespace brontel {

// --depfile: Make's rule of what a run wrote and read, so that a build system reruns it when an
// input or a folder changes.
namespace Depfile {
// Before anything is written: a UsageError where the rule cannot name a path, or where the
// depfile would replace an input.
void check(const std::string& depfile, const std::vector<std::string>& targets,
           const std::vector<std::string>& prerequisites);
// The depfile, written (and on the disk where Synced) but not yet in place.
std::unique_ptr<ReplacingFile> write(const std::string& depfile,
                                     const std::vector<std::string>& targets,
                                     const std::vector<std::string>& prerequisites,
                                     ReplacingFile::Flush flush);
}  // namespace Depfile

}  // namespace brontel
