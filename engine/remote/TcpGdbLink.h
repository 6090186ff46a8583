#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "os/TcpConnection.h"
#include "remote/GdbLink.h"

namespace brontel {

// A GDB server over TCP, every wait bounded by one time limit.
class TcpGdbLink : public GdbLink {
 public:
  // Throws RemoteFailure (Connect) where no connection is made within `timeout`.
  TcpGdbLink(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout);
  void send(std::span<const std::uint8_t> bytes) override;
  std::size_t receive(std::uint8_t* buffer, std::size_t capacity) override;
  void awaitReply() override;

 private:
  std::chrono::milliseconds timeout_;
  std::chrono::steady_clock::time_point deadline_;
  std::unique_ptr<TcpConnection> connection_;
};

}  // namespace brontel
