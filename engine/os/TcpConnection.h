#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace brontel {

// A TCP connection to a server, with Nagle's delay off (a request is sent at once) and every
// wait bounded. Failures are std::system_error in the system's category; a wait that runs out is
// std::errc::timed_out. Closes on destruction.
class TcpConnection {
 public:
  using Timeout = std::chrono::milliseconds;

  // Connects to the first address of `host` that answers within `timeout`.
  TcpConnection(const std::string& host, std::uint16_t port, Timeout timeout);
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  // Sends every byte, each wait for room bounded by `timeout`.
  void send(std::span<const std::uint8_t> bytes, Timeout timeout);
  // Waits up to `timeout` for bytes and returns how many arrived; 0 once the server has closed.
  std::size_t receive(std::uint8_t* buffer, std::size_t capacity, Timeout timeout);

 private:
  std::intptr_t socket_;  // the platform's socket, behind an integer
};

}  // namespace brontel
