#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace brontel {

// The byte stream to a GDB server. Each wait is bounded: one that runs out throws RemoteFailure
// (Timeout), a connection that fails throws RemoteFailure (Closed).
class GdbLink {
 public:
  virtual ~GdbLink() = default;
  virtual void send(std::span<const std::uint8_t> bytes) = 0;
  // A request has gone out: its whole reply, acknowledgements and console output included, must
  // come within one time limit from now, however the server spreads it.
  virtual void awaitReply() {}
  // Some bytes, as they arrive; 0 once the server has closed the connection.
  virtual std::size_t receive(std::uint8_t* buffer, std::size_t capacity) = 0;
};

}  // namespace brontel
