#pragma once

#include <ostream>

#include "CliCommand.h"

namespace brontel {

// brontel-cli check: whether the linked image holds every asset intact, or, without assets, the
// tables it holds. Returns the exit status: 0 when every asset holds, 1 when one does not.
int runCheck(const CliCommand& command, std::ostream& out);

}  // namespace brontel
