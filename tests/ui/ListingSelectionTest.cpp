#include <gtest/gtest.h>

#include <vector>

#include "ListingSelection.h"

namespace brontel {
namespace {

// A step of a user in a listing of 10 lines, and the run it leaves selected.
struct Step {
  enum { Move, All, Clear } what;
  std::ptrdiff_t line = 0;
  bool shift = false;
  LineRange selected;
};

TEST(ListingSelection, ClicksArrowsAndShiftMakeOneRunInsideTheListing) {
  const std::vector<Step> steps = {
      {Step::Move, 3, true, {3, 4}},     // Shift before any selection starts where it lands
      {Step::Move, 6, true, {3, 7}},     // Shift+click grows the run from the anchor
      {Step::Move, 1, true, {1, 4}},     // and past the anchor turns it round
      {Step::Move, 5, false, {5, 6}},    // a plain click selects one line
      {Step::Move, -4, true, {0, 6}},    // Shift+Page Up above the top stops at the first line
      {Step::Move, 99, false, {9, 10}},  // End, or a page below the last, stops at the last
      {Step::All, 0, false, {0, 10}},    // the current line stays at 9
      {Step::Move, 7, true, {7, 10}},    // Shift after Select All selects from the anchor again
      {Step::Clear, 0, false, {0, 0}},
  };
  ListingSelection selection;
  for (const Step& step : steps) {
    if (step.what == Step::Move) selection.moveTo(step.line, step.shift, 10);
    if (step.what == Step::All) {
      const auto current = selection.current();
      selection.selectAll(10);
      EXPECT_EQ(selection.current(), current);
    }
    if (step.what == Step::Clear) selection.clear();
    EXPECT_EQ(selection.range(), step.selected) << "after a step to " << step.line;
    EXPECT_EQ(selection.empty(), step.selected.size() == 0);
    if (step.selected.size() > 0) {
      EXPECT_TRUE(selection.contains(step.selected.first));
      EXPECT_TRUE(selection.contains(step.selected.end - 1));
      EXPECT_FALSE(selection.contains(step.selected.end));
    }
  }
}

TEST(ListingSelection, AnEmptyListingSelectsNothing) {
  ListingSelection selection;
  selection.moveTo(0, false, 0);
  selection.selectAll(0);
  EXPECT_TRUE(selection.empty());
  EXPECT_FALSE(selection.current());
  EXPECT_FALSE(selection.contains(0));
}

}  // namespace
}  // namespace brontel
