// The GDB remote protocol client against a fake server that answers from a script, records
// every packet the client sends, and holds it to the read-only list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "remote/GdbClient.h"
#include "remote/GdbCrc.h"
#include "remote/GdbReplyReader.h"
#include "remote/RemoteFailure.h"

namespace brontel {
namespace {

using Kind = RemoteFailure::Kind;

// A packet as a server frames it.
std::string framed(const std::string& payload) {
  unsigned sum = 0;
  for (const char c : payload) sum += static_cast<unsigned char>(c);
  char tail[4];
  std::snprintf(tail, sizeof tail, "#%02x", sum & 0xFF);
  return "$" + payload + tail;
}

// A reply after the acknowledgement of the request.
std::string acked(const std::string& payload) {
  std::string bytes = "+";
  bytes += framed(payload);
  return bytes;
}

// A packet whose checksum is wrong.
std::string damaged(const std::string& payload) {
  std::string bytes = "$";
  bytes += payload;
  bytes += "#00";
  return bytes;
}

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += digits;
  }
  return text;
}

// 64 KiB of target memory from 0x08000000, and a server that answers each request through
// `answer`, which gets the decoded request and returns the raw bytes to send back.
class FakeServer : public GdbLink {
 public:
  using Answer = std::function<std::string(const std::string& request, FakeServer& server)>;
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(65536);
  std::vector<std::string> requests;
  Answer answer;
  bool closed = false;

  FakeServer() {
    for (std::size_t i = 0; i < memory.size(); ++i)
      memory[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
  }
  // The usual server: acknowledges, and answers as QEMU does (no qCRC).
  std::string normal(const std::string& request) {
    if (request.starts_with("qSupported")) return acked("PacketSize=1000;qXfer:features:read+");
    if (request == "?") return acked("T05thread:01;");
    if (request.starts_with("m")) return acked(read(request));
    return acked("");
  }
  // The reply to "mADDRESS,LENGTH" from `memory`, or E14 outside it.
  std::string read(const std::string& request) {
    const std::size_t comma = request.find(',');
    const std::uint64_t address = std::stoull(request.substr(1, comma - 1), nullptr, 16);
    const std::uint64_t length = std::stoull(request.substr(comma + 1), nullptr, 16);
    if (address < 0x08000000 || address + length > 0x08000000 + memory.size()) return "E14";
    return hexOf({memory.begin() + static_cast<std::ptrdiff_t>(address - 0x08000000),
                  memory.begin() + static_cast<std::ptrdiff_t>(address - 0x08000000 + length)});
  }

  void send(std::span<const std::uint8_t> bytes) override {
    for (const std::uint8_t byte : bytes) {
      const GdbReplyReader::Event event = reader_.feed(byte);
      if (event == GdbReplyReader::Event::Packet) {
        requests.push_back(reader_.payload());
        pending_ += answer ? answer(reader_.payload(), *this) : normal(reader_.payload());
      }
      if (byte == '-' && event == GdbReplyReader::Event::Nack) pending_ += resend_;
    }
  }
  std::size_t receive(std::uint8_t* buffer, std::size_t capacity) override {
    if (closed) return 0;
    if (pending_.empty()) throw RemoteFailure(Kind::Timeout, "no reply");
    const std::size_t count = std::min(capacity, pending_.size());
    std::memcpy(buffer, pending_.data(), count);
    pending_.erase(0, count);
    return count;
  }
  // What a "-" from the client makes the server send again.
  void resendOnNack(std::string bytes) { resend_ = std::move(bytes); }

 private:
  GdbReplyReader reader_{1 << 20};
  std::string pending_, resend_;
};

// Only what reading needs: never a write, a resume, a step, a reset, a detach or a kill.
void expectReadOnly(const std::vector<std::string>& requests) {
  for (const std::string& request : requests) {
    const bool allowed = request == "qSupported" || request == "?" || request.starts_with("m") ||
                         request.starts_with("qCRC:");
    EXPECT_TRUE(allowed) << request;
  }
}

TEST(GdbClient, ReadsInPacketsThatTheServerAllows) {
  for (const std::string size : {"1000", "40"}) {
    SCOPED_TRACE(size);
    FakeServer server;
    server.answer = [&](const std::string& request, FakeServer& self) {
      if (request == "qSupported") return acked("PacketSize=" + size);
      return self.normal(request);
    };
    GdbClient client(server);
    client.start();
    std::vector<std::uint8_t> bytes(5000);
    client.read(0x08000100, bytes);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), server.memory.begin() + 0x100));
    for (const std::string& request : server.requests) {
      if (!request.starts_with("m")) continue;
      const std::size_t length = std::stoull(request.substr(request.find(',') + 1), nullptr, 16);
      EXPECT_LE(2 * length + 4, std::stoull(size, nullptr, 16)) << request;
    }
    expectReadOnly(server.requests);
  }
}

// Each fault, what the client makes of it, and that it sent nothing but reads.
TEST(GdbClient, TrustsNoReply) {
  struct Fault {
    const char* what;
    FakeServer::Answer answer;
    std::optional<Kind> failure;  // none: the read succeeds with the right bytes
  };
  auto onRead = [](std::function<std::string(const std::string&, FakeServer&)> reply) {
    return [reply](const std::string& request, FakeServer& self) {
      return request.starts_with("m") ? reply(request, self) : self.normal(request);
    };
  };
  const std::vector<Fault> faults = {
      {"closes at once",
       [](const std::string&, FakeServer& self) {
         self.closed = true;
         return std::string();
       },
       Kind::Closed},
      {"never answers", [](const std::string&, FakeServer&) { return std::string(); },
       Kind::Timeout},
      {"an error", onRead([](const std::string&, FakeServer&) { return acked("E01"); }),
       Kind::Refused},
      {"too long",
       onRead([](const std::string& r, FakeServer& self) { return acked(self.read(r) + "00"); }),
       Kind::Protocol},
      {"too short", onRead([](const std::string& r, FakeServer& self) {
         const std::string data = self.read(r);
         return acked(data.substr(0, data.size() - 2));
       }),
       Kind::Protocol},
      {"wrong checksums only", onRead([](const std::string& r, FakeServer& self) {
         self.resendOnNack(damaged(self.read(r)));
         std::string bytes = "+";
         bytes += damaged(self.read(r));
         return bytes;
       }),
       Kind::Protocol},
      {"a wrong checksum, then the packet again",
       onRead([](const std::string& r, FakeServer& self) {
         self.resendOnNack(framed(self.read(r)));
         std::string bytes = "+";
         bytes += damaged(self.read(r));
         return bytes;
       }),
       std::nullopt},
      {"console output first", onRead([](const std::string& r, FakeServer& self) {
         std::string bytes = acked("O48656c6c6f0a");
         bytes += framed(self.read(r));
         return bytes;
       }),
       std::nullopt},
      {"a late stop reply first", onRead([](const std::string& r, FakeServer& self) {
         std::string bytes = acked("T05thread:p01.01;");
         bytes += framed(self.read(r));
         return bytes;
       }),
       std::nullopt},
      {"escapes", onRead([](const std::string& r, FakeServer& self) {
         // "}" and the character XOR 0x20 stand for any character.
         std::string data = self.read(r);
         std::string encoded;
         for (const char c : data) encoded += c == 'a' ? std::string("}A") : std::string(1, c);
         return acked(encoded);
       }),
       std::nullopt},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    FakeServer server;
    server.answer = fault.answer;
    GdbClient client(server);
    std::vector<std::uint8_t> bytes(300);
    try {
      client.start();
      client.read(0x08000000, bytes);
      EXPECT_FALSE(fault.failure);
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), server.memory.begin()));
    } catch (const RemoteFailure& failure) {
      ASSERT_TRUE(fault.failure) << failure.what();
      EXPECT_EQ(failure.kind(), *fault.failure) << failure.what();
    }
    expectReadOnly(server.requests);
  }
}

TEST(GdbClient, UndoesRunLengths) {
  GdbReplyReader reader(100);
  // "0* " repeats "0" 32 - 29 = 3 more times: "0000"; the checksum covers the encoded text.
  std::string packet = framed("a0* b");
  GdbReplyReader::Event event = GdbReplyReader::Event::None;
  for (const char c : packet) event = reader.feed(static_cast<std::uint8_t>(c));
  EXPECT_EQ(event, GdbReplyReader::Event::Packet);
  EXPECT_EQ(reader.payload(), "a0000b");
}

TEST(GdbClient, UsesTheServersCrcWhereItHasOne) {
  FakeServer server;
  GdbCrc expected;
  expected.add(std::span<const std::uint8_t>(server.memory.data(), 1000));
  server.answer = [&](const std::string& request, FakeServer& self) {
    if (!request.starts_with("qCRC:")) return self.normal(request);
    char reply[16];
    std::snprintf(reply, sizeof reply, "C%08x", expected.value());
    return acked(reply);
  };
  GdbClient client(server);
  client.start();
  EXPECT_EQ(client.crc(0x08000000, 1000), expected.value());
  FakeServer without;  // QEMU's empty reply: asked once, then no more
  GdbClient plain(without);
  plain.start();
  EXPECT_EQ(plain.crc(0x08000000, 1000), std::nullopt);
  EXPECT_EQ(plain.crc(0x08000000, 1000), std::nullopt);
  EXPECT_EQ(std::count_if(without.requests.begin(), without.requests.end(),
                          [](const std::string& r) { return r.starts_with("qCRC:"); }),
            1);
}

// GDB's CRC, as its documentation defines it: CRC-32/MPEG-2, whose check value is 0x0376E6E7.
TEST(GdbCrc, IsGdbsNotZlibs) {
  GdbCrc crc;
  crc.add(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("123456789"), 9));
  EXPECT_EQ(crc.value(), 0x0376E6E7u);
}

}  // namespace
}  // namespace brontel
