#pragma once

#include <stdexcept>

namespace brontel {

// A command that cannot be carried out for a reason of its own, not a file's or the command
// line's; what() is the whole message. Exit status 1, with nothing written.
class CommandFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brontel
