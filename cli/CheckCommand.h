#pragma once

#include <ostream>

#include "CliCommand.h"

namespace brontel {

// brontel-cli check: whether the linked image holds every asset intact, or, without assets, the
// tables it holds. Returns false when an asset does not hold.
bool runCheck(const CliCommand& command, std::ostream& out);

}  // namespace brontel
