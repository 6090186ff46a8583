#pragma once

#include <cstddef>

namespace brontel {

// A run of listing lines: from `first` up to, not including, `end`.
struct LineRange {
  std::size_t first = 0, end = 0;
  std::size_t size() const noexcept { return end - first; }
  bool operator==(const LineRange&) const = default;
};

}  // namespace brontel
