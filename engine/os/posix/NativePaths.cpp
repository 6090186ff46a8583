// The path rules of the system the program runs on: POSIX.
#include "rules/PathRules.h"

namespace brontel {

PathRules PathRules::native() { return posix(); }

}  // namespace brontel
