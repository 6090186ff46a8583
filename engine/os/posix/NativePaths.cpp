// The path rules of the system the program runs on: POSIX.
#include "rules/PathRules.h"

namespace brontel {

#ifdef __APPLE__
PathRules PathRules::native() { return PathRules("/", false, true); }
#else
PathRules PathRules::native() { return posix(); }
#endif

}  // namespace brontel
