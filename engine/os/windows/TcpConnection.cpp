/*
 * Connects to the first address of a host that answers and exchanges bytes over it with Winsock.
 * Winsock has to be started before any other call, which the constructor sees to. The socket is
 * non-blocking: WSAPoll does the waiting, and a transfer that would still block waits again.
 * Errors come from WSAGetLastError and leave as std::system_error, as do timeouts.
 */
#include "os/TcpConnection.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <memory>
#include <mutex>
#include <system_error>

#include "os/SystemError.h"

namespace brontel {

namespace {

[[noreturn]] void fail(std::string_view what) {
  throw std::system_error(os::systemError(::WSAGetLastError()), std::string(what));
}

// Winsock is started once, for the whole process.
void startWinsock() {
  static std::once_flag once;
  // Threads that open their first connections together wait here until the one start has finished.
  std::call_once(once, [] {
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) fail("WSAStartup");
  });
}

bool await(SOCKET socket, short events, TcpConnection::Timeout timeout) {
  WSAPOLLFD entry{socket, events, 0};
  const int ready = ::WSAPoll(&entry, 1, static_cast<INT>(timeout.count()));
  if (ready < 0) fail("WSAPoll");
  // An error or hang-up also counts as ready and shows in the next call on the socket; false means
  // the time ran out.
  return ready > 0;
}

// A non-blocking socket connected to `address`, or INVALID_SOCKET with the error set.
SOCKET connectTo(const addrinfo& address, TcpConnection::Timeout timeout) {
  const SOCKET socket = ::socket(address.ai_family, address.ai_socktype, address.ai_protocol);
  if (socket == INVALID_SOCKET) return socket;
  u_long nonBlocking = 1;
  ::ioctlsocket(socket, FIONBIO, &nonBlocking);
  int error = 0;
  if (::connect(socket, address.ai_addr, static_cast<int>(address.ai_addrlen)) != 0) {
    error = ::WSAGetLastError();
    // This is how Winsock says that a non-blocking connect is under way. Once the wait succeeds,
    // SO_ERROR gives the result, 0 for a connection; otherwise the attempt counts as timed out.
    if (error == WSAEWOULDBLOCK) {
      int length = sizeof error;
      error = await(socket, POLLWRNORM, timeout) &&
                      ::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                                   &length) == 0
                  ? error
                  : WSAETIMEDOUT;
    }
  }
  // The error is set again after closesocket, which may overwrite it, because the constructor
  // reports the last attempt's error.
  if (error != 0) {
    ::closesocket(socket);
    ::WSASetLastError(error);
    return INVALID_SOCKET;
  }
  // Small packets go out at once instead of waiting for earlier ones to be acknowledged.
  const BOOL on = TRUE;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  return socket;
}

}  // namespace

TcpConnection::TcpConnection(const std::string& host, std::uint16_t port, Timeout timeout) {
  startWinsock();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
    fail("getaddrinfo");
  // Frees the list on every way out, including an exception from a connection attempt.
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);
  SOCKET socket = INVALID_SOCKET;
  for (const addrinfo* address = found; address != nullptr && socket == INVALID_SOCKET;
       address = address->ai_next)
    socket = connectTo(*address, timeout);
  if (socket == INVALID_SOCKET) fail("connect");
  socket_ = static_cast<std::intptr_t>(socket);
}

TcpConnection::~TcpConnection() { ::closesocket(static_cast<SOCKET>(socket_)); }

// Winsock takes the length as an int, so a call offers at most 1 MiB: 3 MiB needs at least three
// rounds. Each round moves on by what was really taken and has the full timeout for its wait.
void TcpConnection::send(std::span<const std::uint8_t> bytes, Timeout timeout) {
  const SOCKET socket = static_cast<SOCKET>(socket_);
  while (!bytes.empty()) {
    if (!await(socket, POLLWRNORM, timeout))
      throw std::system_error(std::make_error_code(std::errc::timed_out), "send");
    const int sent = ::send(socket, reinterpret_cast<const char*>(bytes.data()),
                            static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)), 0);
    if (sent == SOCKET_ERROR) {
      if (::WSAGetLastError() == WSAEWOULDBLOCK) continue;
      fail("send");
    }
    bytes = bytes.subspan(static_cast<std::size_t>(sent));
  }
}

std::size_t TcpConnection::receive(std::uint8_t* buffer, std::size_t capacity, Timeout timeout) {
  const SOCKET socket = static_cast<SOCKET>(socket_);
  for (;;) {
    if (!await(socket, POLLRDNORM, timeout))
      throw std::system_error(std::make_error_code(std::errc::timed_out), "receive");
    const int got = ::recv(socket, reinterpret_cast<char*>(buffer),
                           static_cast<int>(std::min<std::size_t>(capacity, 1 << 20)), 0);
    // 0 means the peer has closed its side; a call yields at most 1 MiB, however large the buffer.
    if (got >= 0) return static_cast<std::size_t>(got);
    if (::WSAGetLastError() != WSAEWOULDBLOCK) fail("receive");
  }
}

}  // namespace brontel
