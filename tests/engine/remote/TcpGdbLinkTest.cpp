// The link to a GDB server over real sockets on this machine: a port where nobody listens, a
// server that never answers, and one that closes at once. No wait is longer than its limit.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "remote/GdbClient.h"
#include "remote/RemoteFailure.h"
#include "remote/TcpGdbLink.h"

namespace brontel {
namespace {

using namespace std::chrono_literals;
using Kind = RemoteFailure::Kind;

// A listening socket on 127.0.0.1 at a free port.
class Listener {
 public:
  Listener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 4);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { ::close(socket_); }
  std::uint16_t port() const { return port_; }
  int accept() const { return ::accept(socket_, nullptr, nullptr); }

 private:
  int socket_;
  std::uint16_t port_;
};

Kind failureOf(std::uint16_t port, const std::function<void()>& server) {
  std::thread serving(server);
  Kind kind = Kind::Protocol;
  try {
    TcpGdbLink link("127.0.0.1", port, 300ms);
    GdbClient client(link);
    client.start();
    ADD_FAILURE() << "the client started";
  } catch (const RemoteFailure& failure) {
    kind = failure.kind();
  }
  serving.join();
  return kind;
}

TEST(TcpGdbLink, EveryWaitEndsWithItsReason) {
  std::uint16_t unused;
  {
    const Listener closed;
    unused = closed.port();
  }
  EXPECT_EQ(failureOf(unused, [] {}), Kind::Connect);
  const Listener silent;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(failureOf(silent.port(),
                      [&] {
                        const int client = silent.accept();
                        std::this_thread::sleep_for(600ms);
                        ::close(client);
                      }),
            Kind::Timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  const Listener closing;
  EXPECT_EQ(failureOf(closing.port(), [&] { ::close(closing.accept()); }), Kind::Closed);
  // Console output without end, each piece within the limit: the reply's whole wait is bounded.
  const Listener chatty;
  const auto chatStart = std::chrono::steady_clock::now();
  EXPECT_EQ(failureOf(chatty.port(),
                      [&] {
                        const int client = chatty.accept();
                        const std::string output = "+$O41#b4";
                        for (int i = 0; i < 40; ++i) {
                          if (::send(client, output.data(), output.size(), MSG_NOSIGNAL) < 0) break;
                          std::this_thread::sleep_for(50ms);
                        }
                        ::close(client);
                      }),
            Kind::Timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - chatStart, 3s);
}

}  // namespace
}  // namespace brontel
