// Must not compile: a usage text with a slot that its count of values leaves empty.
#include "UsageTexts.h"

constexpr brontel::UsageText<1> kBroken{"'%1' and '%2'"};

int main() { return static_cast<int>(kBroken.text.size()); }
