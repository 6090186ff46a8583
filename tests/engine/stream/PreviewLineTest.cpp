/*
 * Checks that PreviewLine writes a line for positions up to 99 and nothing from 100 on, even for a
 * position too large for 32 bits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSinks.h"
#include "stream/PreviewLine.h"

namespace brontel {
namespace {

using testing::MemoryLines;

TEST(PreviewLine, WritesPositionAndTwoUpperCaseDigits) {
  MemoryLines preview;
  PreviewLine(preview, 7, 10);
  PreviewLine(preview, 0, 0);
  PreviewLine(preview, 99, 255);
  PreviewLine(preview, 100, 1);
  PreviewLine(preview, 5'000'000'000ULL, 1);
  EXPECT_EQ(preview.lines, (std::vector<std::string>{"7=0Ah", "0=00h", "99=FFh"}));
}

}  // namespace
}  // namespace brontel
