/*
 * Checks how ProgressPacer turns byte ticks into progress steps. A sweep calls start with its
 * size, which sets the maximum, then ticks for the bytes passed; each 1001st tick moves the
 * position by one.
 */
#include <gtest/gtest.h>

#include "TestSinks.h"
#include "stream/ProgressPacer.h"

namespace brontel {
namespace {

using testing::RecordingProgress;

struct PacerCase {
  std::uint64_t size;
  std::int64_t maximum;
  std::int64_t stepsDuringSweep;
};

// Names the case in test listings, which would otherwise show its bytes.
void PrintTo(const PacerCase& c, std::ostream* out) { *out << "size " << c.size; }

class ProgressPacerSizes : public ::testing::TestWithParam<PacerCase> {};

TEST_P(ProgressPacerSizes, StepsOncePer1001Bytes) {
  const PacerCase c = GetParam();
  RecordingProgress progress;
  progress.pos = 0;
  ProgressPacer pacer(progress);
  pacer.start(c.size);
  for (std::uint64_t i = 0; i < c.size; ++i) pacer.tick();
  EXPECT_EQ(progress.max, c.maximum);
  EXPECT_EQ(progress.pos, c.stepsDuringSweep);
  // The bar must not look full when the last byte has passed, even for size 0.
  EXPECT_LT(progress.pos, progress.max);
}

// The maxima fit size / 1000 + 2 and the steps size / 1001, both rounded down: 5000 gives 7 and 4.
INSTANTIATE_TEST_SUITE_P(Sizes, ProgressPacerSizes,
                         ::testing::Values(PacerCase{0, 2, 0}, PacerCase{1000, 3, 0},
                                           PacerCase{1001, 3, 1}, PacerCase{2002, 4, 2},
                                           PacerCase{5000, 7, 4}, PacerCase{999'999, 1001, 999}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.size); });

TEST(ProgressPacer, BulkTicksMatchSingleTicks) {
  RecordingProgress single;
  RecordingProgress bulk;
  ProgressPacer one(single);
  ProgressPacer many(bulk);
  one.start(10'000);
  many.start(10'000);
  // The first three counts reach 1001 exactly; 3000 then crosses two steps in one call, and 0 must
  // change nothing.
  for (std::uint64_t count : {1u, 999u, 1u, 1u, 3000u, 0u, 1001u, 2002u, 7u}) {
    for (std::uint64_t i = 0; i < count; ++i) one.tick();
    many.tick(count);
    ASSERT_EQ(single.history, bulk.history);
  }
}

TEST(ProgressPacer, StartResetsTheCounter) {
  RecordingProgress progress;
  ProgressPacer pacer(progress);
  pacer.start(5000);
  pacer.tick(1000);
  pacer.start(5000);
  // Without the reset, 1000 + 1000 ticks would pass 1001 and record a step.
  pacer.tick(1000);
  EXPECT_TRUE(progress.history.empty());
}

}  // namespace
}  // namespace brontel
