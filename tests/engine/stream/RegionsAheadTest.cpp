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
    // No thread: the regions are cut as they are asked for.
    RegionsAhead<int> regions(bytesOf(text), size, 0, 0, [](std::size_t, auto) { return 0; });
    std::string joined;
    std::size_t index = 0;
    for (auto region = regions.region(index); region; region = regions.region(++index)) {
      joined.append(region->begin(), region->end());
      if (regions.region(index + 1)) {
        EXPECT_EQ(region->back(), '\n');
      }
    }
    EXPECT_EQ(joined, text) << size;
  }
  RegionsAhead<int> none({}, 4, 0, 0, [](std::size_t, auto) { return 0; });
  EXPECT_FALSE(none.region(0));
}

TEST(RegionsAhead, EachResultInItsPlaceAndAFailureWhereItIsTaken) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::to_string(i) + "\n";
  RegionsAhead<std::string> ahead(bytesOf(text), 1, 0, 3, [](std::size_t index, auto region) {
    if (index == 30) throw std::runtime_error("region 30");
    return std::string(region.begin(), region.end());
  });
  for (std::size_t index = 0; index < 30; ++index) {
    // The threads and the reader see the same regions, each one line.
    const auto region = ahead.region(index);
    ASSERT_TRUE(region);
    EXPECT_EQ(std::string(region->begin(), region->end()), std::to_string(index) + "\n");
    EXPECT_EQ(ahead.take(index), std::to_string(index) + "\n");
  }
  EXPECT_THROW(ahead.take(30), std::runtime_error);
  EXPECT_EQ(ahead.take(31), "31\n");
  EXPECT_TRUE(ahead.region(39));
  EXPECT_FALSE(ahead.region(40));
}

}  // namespace
}  // namespace brontel
