/*
 * Carries the GDB byte stream over a TcpConnection and turns its std::system_error into
 * RemoteFailure. awaitReply() sets one deadline, and each receive() waits for no more than what is
 * left of it, so a reply sent in small pieces cannot stretch the limit. send() gets the full
 * timeout and leaves the deadline as it was.
 */
#include "remote/TcpGdbLink.h"

#include <algorithm>
#include <system_error>

#include "remote/RemoteFailure.h"

namespace brontel {

namespace {

// Only timed_out becomes Timeout; other errors count as Closed.
[[noreturn]] void failed(const std::system_error& error) {
  const bool late = error.code() == std::errc::timed_out;
  throw RemoteFailure(late ? RemoteFailure::Kind::Timeout : RemoteFailure::Kind::Closed,
                      error.code().message());
}

}  // namespace

TcpGdbLink::TcpGdbLink(const std::string& host, std::uint16_t port,
                       std::chrono::milliseconds timeout)
    : timeout_(timeout), deadline_(std::chrono::steady_clock::now() + timeout) {
  try {
    connection_ = std::make_unique<TcpConnection>(host, port, timeout);
  } catch (const std::system_error& error) {
    throw RemoteFailure(RemoteFailure::Kind::Connect, error.code().message());
  }
}

void TcpGdbLink::send(std::span<const std::uint8_t> bytes) {
  try {
    connection_->send(bytes, timeout_);
  } catch (const std::system_error& error) {
    failed(error);
  }
}

void TcpGdbLink::awaitReply() { deadline_ = std::chrono::steady_clock::now() + timeout_; }

std::size_t TcpGdbLink::receive(std::uint8_t* buffer, std::size_t capacity) {
  // Rounding up turns a remainder of 0.4 ms into a 1 ms wait; rounding down would report a timeout
  // early.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
  if (left.count() <= 0)
    throw RemoteFailure(RemoteFailure::Kind::Timeout, "no whole reply in time");
  try {
    return connection_->receive(buffer, capacity, std::min(left, timeout_));
  } catch (const std::system_error& error) {
    failed(error);
  }
}

}  // namespace brontel
