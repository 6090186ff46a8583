#pragma once

#include <stdexcept>

namespace brontel {

// A command line that cannot be carried out; what() is the message, found before anything is
// written.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brontel
