// The table forms by name, in the order the help lists them.
#include <gtest/gtest.h>

#include "ctext/TableForm.h"

namespace brontel {
namespace {

TEST(TableForm, NamesAndFormsGoBothWays) {
  const std::pair<const char*, TableForm> forms[] = {{"list", TableForm::List},
                                                     {"string", TableForm::String},
                                                     {"incbin", TableForm::Incbin},
                                                     {"embed", TableForm::Embed}};
  // Stops the test on a mismatch, because the loop indexes both tables with the same i.
  ASSERT_EQ(tableFormNames().size(), std::size(forms));
  for (std::size_t i = 0; i < std::size(forms); ++i) {
    EXPECT_EQ(tableFormNames()[i].name, forms[i].first);
    // Each pair is checked from name to form and back, so a form added to one lookup but not to
    // the other fails here.
    EXPECT_EQ(tableFormNamed(forms[i].first), forms[i].second);
    EXPECT_EQ(nameOf(forms[i].second), forms[i].first);
    EXPECT_FALSE(tableFormNames()[i].help.empty());
  }
  // Names match exactly: empty text, another case, an unknown word and a trailing space all give
  // no form.
  for (const char* other : {"", "List", "fastest", "string "}) EXPECT_FALSE(tableFormNamed(other));
  EXPECT_TRUE(readsAssetFile(TableForm::Incbin) && readsAssetFile(TableForm::Embed));
  EXPECT_FALSE(readsAssetFile(TableForm::List) || readsAssetFile(TableForm::String));
}

}  // namespace
}  // namespace brontel
