// The regions of a text and the work on them ahead: whole lines, in order, and a failure given
// to the reader where it takes that region.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "stream/RegionsAhead.h"

namespace brontel {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(RegionsAhead, RegionsAreWholeLinesInOrder) {
  const std::string text = "a\nbb\nccc\ndddd";
  for (std::size_t size = 1; size <= text.size() + 1; ++size) {
    const auto regions = RegionsAhead<int>::cut(bytesOf(text), size);
    std::string joined;
    for (const auto& region : regions) {
      joined.append(region.begin(), region.end());
      if (&region != &regions.back()) {
        EXPECT_EQ(region.back(), '\n');
      }
    }
    EXPECT_EQ(joined, text) << size;
  }
  EXPECT_TRUE(RegionsAhead<int>::cut({}, 4).empty());
}

TEST(RegionsAhead, EachResultInItsPlaceAndAFailureWhereItIsTaken) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::to_string(i) + "\n";
  const auto regions = RegionsAhead<std::string>::cut(bytesOf(text), 1);
  ASSERT_EQ(regions.size(), 40u);
  RegionsAhead<std::string> ahead(bytesOf(text), 1, 0, 3, [](std::size_t index, auto region) {
    if (index == 30) throw std::runtime_error("region 30");
    return std::string(region.begin(), region.end());
  });
  for (std::size_t index = 0; index < 30; ++index) {
    // The regions that the threads cut as they go are the ones cut all at once.
    const auto region = ahead.region(index);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->data(), regions[index].data());
    EXPECT_EQ(region->size(), regions[index].size());
    EXPECT_EQ(ahead.take(index), std::to_string(index) + "\n");
  }
  EXPECT_THROW(ahead.take(30), std::runtime_error);
  EXPECT_EQ(ahead.take(31), "31\n");
  EXPECT_TRUE(ahead.region(39));
  EXPECT_FALSE(ahead.region(40));
}

}  // namespace
}  // namespace brontel
