#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brontel {

// Reads what a GDB server sends, byte by byte: the acknowledgements "+" and "-", and packets
// framed as "$" payload "#" and two hex digits of checksum, with "}" escapes and "*" run
// lengths undone. It trusts nothing: a payload longer than its bound is a RemoteFailure
// (Protocol), and a wrong checksum is told, not taken.
class GdbReplyReader {
 public:
  enum class Event { None, Ack, Nack, Packet, BadChecksum };

  // `maxPayload`: the most bytes a payload may decode to.
  explicit GdbReplyReader(std::size_t maxPayload) : maxPayload_(maxPayload) {}
  void setMaxPayload(std::size_t maxPayload) noexcept { maxPayload_ = maxPayload; }

  Event feed(std::uint8_t byte);
  // The decoded payload of the last Packet.
  const std::string& payload() const noexcept { return payload_; }

 private:
  enum class State { Outside, Payload, Escaped, Run, Checksum, ChecksumLow };
  Event payloadByte(std::uint8_t byte);
  void append(char c);

  std::size_t maxPayload_;
  State state_ = State::Outside;
  std::string payload_;
  std::uint8_t sum_ = 0;
  std::uint8_t given_ = 0;
};

}  // namespace brontel
