/*
 * Connects to a host by trying the addresses its name resolves to until one answers, then sends
 * and receives over that one socket. The socket is non-blocking, so poll is where the code waits,
 * with the caller's timeout. Both transfers wait first, then make the call, and go round again
 * when the socket was not ready after all. Failures and timeouts leave as std::system_error.
 */
#include "os/TcpConnection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "os/SystemError.h"

namespace brontel {

namespace {

[[noreturn]] void fail(std::string_view what) {
  throw std::system_error(os::lastSystemError(), std::string(what));
}

// Waits for `events` on the socket; false where the time ran out.
bool await(int socket, short events, TcpConnection::Timeout timeout) {
  pollfd entry{socket, events, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    // An error or hang-up on the socket counts as ready too; the call that follows the wait then
    // reports it.
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) fail("poll");
  }
}

// A non-blocking socket connected to `address`, or -1 with errno set.
int connectTo(const addrinfo& address, TcpConnection::Timeout timeout) {
  const int socket =
      ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
  if (socket < 0) return -1;
  ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
  int error = 0;
  if (::connect(socket, address.ai_addr, address.ai_addrlen) != 0) {
    error = errno;
    // The handshake goes on in the background. The socket turns writable when it ends, well or
    // badly, and SO_ERROR then holds the outcome: 0 when connected, ECONNREFUSED for a closed
    // port. A wait that runs out becomes ETIMEDOUT.
    if (error == EINPROGRESS) {
      socklen_t length = sizeof error;
      error = await(socket, POLLOUT, timeout) &&
                      ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0
                  ? error
                  : ETIMEDOUT;
    }
  }
  if (error != 0) {
    ::close(socket);
    // Set after close, which may itself change errno.
    errno = error;
    return -1;
  }
  const int on = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return socket;
}

}  // namespace

TcpConnection::TcpConnection(const std::string& host, std::uint16_t port, Timeout timeout) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  // getaddrinfo returns codes of its own, not errno values, so only its text is passed on.
  if (resolved != 0)
    throw std::system_error(std::make_error_code(std::errc::host_unreachable),
                            ::gai_strerror(resolved));
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);
  int socket = -1;
  // Each address gets the full timeout; if none connects, errno is that of the last one tried.
  for (const addrinfo* address = found; address != nullptr && socket < 0;
       address = address->ai_next)
    socket = connectTo(*address, timeout);
  if (socket < 0) fail("connect");
  socket_ = socket;
}

TcpConnection::~TcpConnection() { ::close(static_cast<int>(socket_)); }

// The kernel may take only part: of 10 bytes it may accept 6, and the next round sends the other
// 4. The timeout applies to each wait, not to the whole transfer.
void TcpConnection::send(std::span<const std::uint8_t> bytes, Timeout timeout) {
  const int socket = static_cast<int>(socket_);
  while (!bytes.empty()) {
    if (!await(socket, POLLOUT, timeout))
      throw std::system_error(std::make_error_code(std::errc::timed_out), "send");
#ifdef MSG_NOSIGNAL
    // Without the flag, writing to a connection the peer has closed raises SIGPIPE, which ends the
    // process by default.
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
#else
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), 0);
#endif
    if (sent < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      fail("send");
    }
    bytes = bytes.subspan(static_cast<std::size_t>(sent));
  }
}

std::size_t TcpConnection::receive(std::uint8_t* buffer, std::size_t capacity, Timeout timeout) {
  const int socket = static_cast<int>(socket_);
  for (;;) {
    if (!await(socket, POLLIN, timeout))
      throw std::system_error(std::make_error_code(std::errc::timed_out), "receive");
    const ssize_t got = ::recv(socket, buffer, capacity, 0);
    // May be fewer bytes than asked for; 0 means the peer has closed its sending side.
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR && errno != EAGAIN) fail("receive");
  }
}

}  // namespace brontel
