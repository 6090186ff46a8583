/*
 * Turns clicks, arrow keys and Select All into one run of lines, kept as an anchor and a current
 * line, or as a whole-listing count that overrides both.
 */
#include "ListingSelection.h"

#include <algorithm>

namespace brontel {

void ListingSelection::clear() noexcept {
  current_.reset();
  anchor_ = 0;
  all_.reset();
}

void ListingSelection::moveTo(std::ptrdiff_t line, bool extend, std::size_t count) noexcept {
  if (count == 0) return clear();
  const std::size_t last = count - 1;
  // A negative line is caught before the cast, which would make it a huge number.
  const std::size_t to = line < 0 ? 0 : std::min(static_cast<std::size_t>(line), last);
  all_.reset();
  // Shift before any selection starts the run where it lands.
  if (!extend || !current_) anchor_ = to;
  current_ = to;
}

void ListingSelection::selectAll(std::size_t count) noexcept {
  if (count == 0) return clear();
  all_ = count;
}

bool ListingSelection::contains(std::size_t line) const noexcept {
  const LineRange run = range();
  return line >= run.first && line < run.end;
}

LineRange ListingSelection::range() const noexcept {
  if (all_) return {0, *all_};
  if (!current_) return {};
  return {std::min(anchor_, *current_), std::max(anchor_, *current_) + 1};
}

}  // namespace brontel
