#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "stream/LineSink.h"

namespace brontel {

// A compact line list: all characters in one buffer, plus the end offset of each line.
class LineStore : public LineSink {
 public:
  void clear() override;
  void append(std::string_view line) override;
  std::size_t size() const noexcept { return ends_.size(); }
  bool empty() const noexcept { return ends_.empty(); }
  std::string_view line(std::size_t index) const noexcept {
    const std::uint64_t begin = index == 0 ? 0 : ends_[index - 1];
    return {text_.data() + begin, static_cast<std::size_t>(ends_[index] - begin)};
  }
  // Heap bytes held, capacity included.
  std::size_t memoryUsed() const noexcept {
    return text_.capacity() + ends_.capacity() * sizeof(std::uint64_t);
  }

 private:
  std::vector<char> text_;
  std::vector<std::uint64_t> ends_;
};

}  // namespace brontel
