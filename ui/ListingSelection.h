#pragma once

#include <cstddef>
#include <optional>

#include "LineRange.h"

namespace brontel {

// The lines selected in a listing, as a list box with extended selection keeps them: one run
// from an anchor to the current line. A click or an arrow moves the current line and selects it
// alone; with Shift the anchor stays and the run grows or shrinks. It holds two numbers whatever
// the listing's length, so selecting millions of lines costs nothing.
class ListingSelection {
 public:
  // Nothing selected and no current line, as after a new listing.
  void clear() noexcept;
  // Moves the current line to `line`, kept inside a listing of `count` lines; `extend` keeps
  // the anchor where it was.
  void moveTo(std::ptrdiff_t line, bool extend, std::size_t count) noexcept;
  // Every line of a listing of `count` lines. The current line and the anchor stay where they
  // were, so that Shift and an arrow then select from the anchor again, as Qt's list views do.
  void selectAll(std::size_t count) noexcept;

  bool empty() const noexcept { return !current_ && !all_; }
  bool contains(std::size_t line) const noexcept;
  // The current line: where the arrows move from; none before the first click or key.
  std::optional<std::size_t> current() const noexcept { return current_; }
  // The selected run; empty when nothing is selected.
  LineRange range() const noexcept;

 private:
  std::optional<std::size_t> current_;
  std::size_t anchor_ = 0;
  std::optional<std::size_t> all_;  // every line of a listing of this many is selected
};

}  // namespace brontel
