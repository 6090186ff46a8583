#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "PacedProgressBar.h"

namespace brontel {
namespace {

using namespace std::chrono_literals;

// A bar on a clock of the test's own, whose repaint takes `repaintCost` of it.
class FakeBar : public PacedProgressBar {
 public:
  Clock::time_point time{};
  Clock::duration repaintCost = 1ms;
  bool visible = true;
  std::vector<int> drawn;

 protected:
  Clock::time_point now() const override { return time; }
  void drawMaximum(int) override {}
  void drawPosition(int position) override { drawn.push_back(position); }
  bool shown() const override { return visible; }
  void repaintNow() override { time += repaintCost; }
};

TEST(PacedProgressBar, RepaintsEvery30MsButNotAtAPassesStart) {
  FakeBar bar;
  bar.setMaximum(100);
  bar.time += 1s;
  bar.setPosition(0);  // a pass begins: drawn, not repainted
  for (int position = 1; position < 10; ++position) {
    bar.time += 5ms;
    bar.setPosition(position);
  }
  // 45 ms in: one repaint, at 30 ms, and the positions then and at the end drawn.
  EXPECT_EQ(bar.repaints(), 1);
  EXPECT_EQ(bar.drawn, (std::vector<int>{0, 6}));
  bar.setPosition(100);
  EXPECT_EQ(bar.drawn.back(), 100);  // the last position always shows
}

TEST(PacedProgressBar, ASlowRepaintTakesAtMostATenthOfThePass) {
  FakeBar bar;
  bar.setMaximum(1000);
  bar.repaintCost = 20ms;  // a remote desktop, or wine
  bar.setPosition(0);
  for (int position = 1; position < 1000; ++position) {
    bar.time += 1ms;
    bar.setPosition(position);
  }
  // Each repaint is followed by nine times its cost without one.
  const auto pass = bar.time.time_since_epoch();
  EXPECT_LE(bar.repaints() * 20ms, pass / 10 + 20ms);
  EXPECT_GE(bar.repaints(), 4);
}

TEST(PacedProgressBar, AHiddenBarDrawsButDoesNotRepaint) {
  FakeBar bar;
  bar.visible = false;
  bar.setPosition(0);
  bar.time += 40ms;
  bar.setPosition(50);
  EXPECT_EQ(bar.repaints(), 0);
  EXPECT_EQ(bar.drawn, (std::vector<int>{0, 50}));
}

}  // namespace
}  // namespace brontel
