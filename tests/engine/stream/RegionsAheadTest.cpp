// The regions of a text and the work on them ahead: whole lines, in order, and a failure given
// to the reader where it takes that region.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "stream/RegionsAhead.h"

namespace brontel {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(RegionsAhead, RegionsAreWholeLinesInOrder) {
  const std::string text = "a\nbb\rccc\r\ndddd\ne";
  for (const LineEnds ends : {LineEnds::Lf, LineEnds::LfOrCr}) {
    const std::string endings = ends == LineEnds::Lf ? "\n" : "\n\r";
    std::size_t most = 0;
    for (std::size_t size = 1; size <= text.size() + 1; ++size) {
      // No thread: the regions are cut as they are asked for.
      RegionsAhead<int> regions(
          bytesOf(text), size, 0, 0, [](std::size_t, auto) { return 0; }, {}, ends);
      std::string joined;
      std::size_t index = 0;
      for (auto region = regions.region(index); region; region = regions.region(++index)) {
        joined.append(region->begin(), region->end());
        if (regions.region(index + 1)) {
          EXPECT_NE(endings.find(static_cast<char>(region->back())), std::string::npos);
          // Cut after the first line end from `size` on.
          EXPECT_EQ(std::string(region->begin(), region->end() - 1)
                        .find_first_of(endings, std::min(size, region->size() - 1)),
                    std::string::npos);
        }
      }
      EXPECT_EQ(joined, text) << size;
      most = std::max(most, index);
    }
    // At size 1 a region a line, and the LF of the CR LF begins a region.
    EXPECT_EQ(most, ends == LineEnds::Lf ? 4u : 5u);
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

TEST(RegionsAhead, TheReaderWorksOnWhatNoThreadHasBegun) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += std::to_string(i) + "\n";
  // No thread at all: every region is worked on where it is taken, its failure thrown there.
  const auto caller = std::this_thread::get_id();
  RegionsAhead<std::string> alone(bytesOf(text), 1, 0, 0, [&](std::size_t index, auto region) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    if (index == 7) throw std::runtime_error("region 7");
    return std::string(region.begin(), region.end());
  });
  for (std::size_t index = 0; index < 20; ++index) {
    if (index == 7) {
      EXPECT_THROW(alone.take(index), std::runtime_error);
    } else {
      EXPECT_EQ(alone.take(index), std::to_string(index) + "\n");
    }
  }
}

TEST(RegionsAhead, EndsWhileItsThreadsStillWork) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line\n";
  std::atomic<int> working = 0;
  {
    // Slow work, of which the reader takes only the first region before it ends.
    RegionsAhead<int> ahead(bytesOf(text), 1, 0, 4, [&](std::size_t, auto) {
      ++working;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      --working;
      return 1;
    });
    EXPECT_EQ(ahead.take(0), 1);
  }
  // No thread works for it any more, nor starts to.
  EXPECT_EQ(working, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(working, 0);
}

}  // namespace
}  // namespace brontel
