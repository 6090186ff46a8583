// The path rules of the system the program runs on: Windows.
#include "rules/PathRules.h"

namespace brontel {

PathRules PathRules::native() { return windows(); }

}  // namespace brontel
