/*
 * Stores lines, reads them back by index, then clears and refills the store.
 */
#include <gtest/gtest.h>

#include "ctext/LineStore.h"

namespace brontel {
namespace {

TEST(LineStore, KeepsLinesInOrderIncludingEmptyOnes) {
  LineStore store;
  store.append("first");
  store.append("");
  // The length of 3 keeps the zero byte and what follows it.
  store.append(std::string_view("\xE4\0z", 3));
  ASSERT_EQ(store.size(), 3u);
  EXPECT_EQ(store.line(0), "first");
  EXPECT_EQ(store.line(1), "");
  EXPECT_EQ(store.line(2), std::string_view("\xE4\0z", 3));
  store.clear();
  EXPECT_TRUE(store.empty());
  store.append("again");
  EXPECT_EQ(store.line(0), "again");
}

}  // namespace
}  // namespace brontel
