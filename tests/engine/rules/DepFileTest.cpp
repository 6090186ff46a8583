/*
 * Checks the text of a dependency rule for make and Ninja, and which names such a rule can hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/DepFile.h"

namespace brontel {
namespace {

TEST(DepFile, EscapesAsMakeAndNinjaReadAndListsEveryPrerequisiteAlone) {
  const std::vector<std::string> targets = {"ui.c", "ui.h"};
  const std::vector<std::string> prerequisites = {"a b/c#1.bmp", "cost$.wav", "back\\ slash",
                                                  "assets"};
  // A backslash before a space is doubled and the space escaped, giving three. The empty rules at
  // the end let make go on when a prerequisite has been deleted.
  EXPECT_EQ(DepFile::rule(targets, prerequisites),
            "ui.c ui.h: \\\n a\\ b/c\\#1.bmp \\\n cost$$.wav \\\n back\\\\\\ slash \\\n assets\n"
            "\na\\ b/c\\#1.bmp:\n\ncost$$.wav:\n\nback\\\\\\ slash:\n\nassets:\n");
}

TEST(DepFile, NamesNoLineBreak) {
  EXPECT_TRUE(DepFile::canName("a b#$\\.bmp"));
  EXPECT_FALSE(DepFile::canName("a\nb"));
  EXPECT_FALSE(DepFile::canName("a\rb"));
}

}  // namespace
}  // namespace brontel
