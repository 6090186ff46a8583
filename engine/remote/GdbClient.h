#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "remote/GdbLink.h"
#include "remote/GdbReplyReader.h"

namespace brontel {

// A read-only client of the GDB remote protocol. It sends only qSupported, "?", "m" reads no
// larger than the server's PacketSize allows, and qCRC: it never writes memory or registers,
// resumes, steps, resets, detaches or kills, so a halted target stays halted. A damaged reply
// is asked for again a few times; console output and late stop replies before a reply are let
// pass; a reply of another length than asked for is a RemoteFailure (Protocol), never data.
class GdbClient {
 public:
  static constexpr std::size_t kDefaultPacketSize = 400;  // where the server names none
  static constexpr int kTries = 3;

  explicit GdbClient(GdbLink& link) : link_(link) {}
  // Asks what the server takes (its PacketSize) and why the target stopped.
  void start();
  // The most bytes one "m" read asks for.
  std::size_t readLimit() const noexcept;
  // The target's memory at `address`, in reads of readLimit() bytes at most. Throws
  // RemoteFailure: Refused where the server answers a read with an error.
  void read(std::uint64_t address, std::span<std::uint8_t> bytes);
  // The server's qCRC of the range (GdbCrc's); none where it does not compute one.
  std::optional<std::uint32_t> crc(std::uint64_t address, std::uint64_t length);
  // False once the server has shown that it computes no qCRC.
  bool mayComputeCrc() const noexcept { return !noCrc_; }

 private:
  std::string request(std::string_view payload, std::size_t maxReply);
  void sendPacket(std::string_view payload);
  void sendByte(char byte);
  GdbReplyReader::Event nextEvent();

  GdbLink& link_;
  GdbReplyReader reader_{0};
  std::size_t packetSize_ = kDefaultPacketSize;
  bool noCrc_ = false;
  std::array<std::uint8_t, 16384> buffer_{};
  std::size_t at_ = 0, end_ = 0;
};

}  // namespace brontel
