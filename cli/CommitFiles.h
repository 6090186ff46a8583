#pragma once

#include <string>
#include <utility>
#include <vector>

#include "os/ReplacingFile.h"

namespace brontel {

// Replaces each finished file in order. Where one fails after others have replaced theirs, the
// CommandFailure says which are already replaced; where the first fails, its FileFailure goes
// on as it is.
void commitFiles(const std::vector<std::pair<ReplacingFile*, std::string>>& files);

}  // namespace brontel
