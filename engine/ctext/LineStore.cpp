#include "ctext/LineStore.h"

namespace brontel {

void LineStore::clear() {
  // Give the memory back: the next listing may be far smaller.
  std::vector<char>().swap(text_);
  std::vector<std::uint64_t>().swap(ends_);
}

void LineStore::append(std::string_view line) {
  text_.insert(text_.end(), line.begin(), line.end());
  ends_.push_back(text_.size());
}

}  // namespace brontel
