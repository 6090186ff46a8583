#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace brontel {

// What stopped a read from a debug target through its GDB server. what() is only a detail; the
// CLI words the failure for people.
class RemoteFailure : public std::runtime_error {
 public:
  enum class Kind {
    Connect,   // no connection: refused, no such host, or none within the time limit
    Closed,    // the server closed the connection
    Timeout,   // no reply within the time limit
    Protocol,  // a reply the protocol does not allow: too long, too short, damaged
    Refused,   // the server answered a read with an error (E NN)
  };
  RemoteFailure(Kind kind, std::string detail) : std::runtime_error(detail), kind_(kind) {}
  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

}  // namespace brontel
