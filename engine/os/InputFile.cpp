/*
 * Moves an open file to a new object, along with the duty to close it.
 */
#include "os/InputFile.h"

namespace brontel {

InputFile::InputFile(InputFile&& other) noexcept
    : handle_(other.handle_),
      owned_(other.owned_),
      name_(std::move(other.name_)),
      size_(other.size_),
      regular_(other.regular_) {
  // Otherwise both objects would close one handle.
  other.owned_ = false;
}

}  // namespace brontel
