#include "remote/GdbClient.h"

#include <algorithm>
#include <cctype>

#include "remote/RemoteFailure.h"
#include "text/HexDigits.h"
#include "text/TextJoin.h"

namespace brontel {

namespace {

using Kind = RemoteFailure::Kind;

constexpr std::size_t kSmallReply = 4096;  // qSupported, "?" and qCRC

std::string hex(std::uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>(std::tolower(HexDigits::kUpper[value & 15])));
    value >>= 4;
  } while (value != 0);
  return digits;
}

bool allHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return HexDigits::valueOf(static_cast<std::uint8_t>(c)) < 16; });
}

// Console output that a server may send before the reply: "O" and hex digits.
bool isOutput(std::string_view payload) {
  return payload.size() > 1 && payload[0] == 'O' && allHex(payload.substr(1));
}

// A stop reply ("T05...", "S05"), which a server may send late, after a target it stopped for
// a new connection has stopped; it answers "?" alone.
bool isStopReply(std::string_view payload) {
  return payload.size() >= 3 && (payload[0] == 'T' || payload[0] == 'S') &&
         allHex(payload.substr(1, 2));
}

// The value of the hex digits of `text`; none where one is no hex digit or there are too many.
std::optional<std::uint64_t> hexValue(std::string_view text) {
  if (text.empty() || text.size() > 16 || !allHex(text)) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) value = value << 4 | HexDigits::valueOf(static_cast<std::uint8_t>(c));
  return value;
}

}  // namespace

void GdbClient::sendByte(char byte) {
  const auto value = static_cast<std::uint8_t>(byte);
  link_.send(std::span<const std::uint8_t>(&value, 1));
}

void GdbClient::sendPacket(std::string_view payload) {
  std::uint8_t sum = 0;
  for (const char c : payload) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
  std::string packet;
  packet.reserve(payload.size() + 4);
  packet.append("$").append(payload).append("#");
  packet += static_cast<char>(std::tolower(HexDigits::kUpper[sum >> 4]));
  packet += static_cast<char>(std::tolower(HexDigits::kUpper[sum & 15]));
  link_.send(std::span(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size()));
  link_.awaitReply();
}

GdbReplyReader::Event GdbClient::nextEvent() {
  for (;;) {
    while (at_ < end_) {
      const GdbReplyReader::Event event = reader_.feed(buffer_[at_++]);
      if (event != GdbReplyReader::Event::None) return event;
    }
    at_ = 0;
    end_ = link_.receive(buffer_.data(), buffer_.size());
    if (end_ == 0) throw RemoteFailure(Kind::Closed, "the server closed the connection");
  }
}

std::string GdbClient::request(std::string_view payload, std::size_t maxReply) {
  const bool asksForStop = payload == "?";
  // Console output before the reply may be as long as a packet; the reply's own length is
  // checked by who asked.
  reader_.setMaxPayload(std::max(maxReply, packetSize_));
  int sends = 1, damaged = 0;
  sendPacket(payload);
  for (;;) {
    switch (nextEvent()) {
      case GdbReplyReader::Event::Nack:
        if (++sends > kTries) throw RemoteFailure(Kind::Protocol, "the server refused the request");
        sendPacket(payload);
        break;
      case GdbReplyReader::Event::BadChecksum:
        if (++damaged > kTries) throw RemoteFailure(Kind::Protocol, "replies with wrong checksums");
        sendByte('-');
        break;
      case GdbReplyReader::Event::Packet:
        sendByte('+');
        if (!isOutput(reader_.payload()) && (asksForStop || !isStopReply(reader_.payload())))
          return reader_.payload();
        break;
      case GdbReplyReader::Event::Ack:
      case GdbReplyReader::Event::None:
        break;
    }
  }
}

void GdbClient::start() {
  const std::string features = request("qSupported", kSmallReply);
  for (std::size_t at = 0; at < features.size();) {
    const std::size_t end = std::min(features.find(';', at), features.size());
    const std::string_view feature = std::string_view(features).substr(at, end - at);
    if (feature.starts_with("PacketSize=")) {
      const auto size = hexValue(feature.substr(11));
      if (!size || *size < 16) throw RemoteFailure(Kind::Protocol, "a PacketSize below 16");
      packetSize_ = static_cast<std::size_t>(std::min<std::uint64_t>(*size, 1 << 20));
    }
    at = end + 1;
  }
  request("?", std::max(kSmallReply, packetSize_));
}

std::size_t GdbClient::readLimit() const noexcept {
  // "$", the hex digits, "#" and the checksum fit in PacketSize.
  return std::max<std::size_t>(1, (packetSize_ - 4) / 2);
}

void GdbClient::read(std::uint64_t address, std::span<std::uint8_t> bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t length = std::min(readLimit(), bytes.size() - done);
    const std::string reply = request(joinText({"m", hex(address + done), ",", hex(length)}),
                                      std::max<std::size_t>(2 * length, 3));
    // Data is two digits a byte; an error is "E" and two digits, never two digits a byte.
    if (reply.size() != 2 * length || !allHex(reply)) {
      if (reply.size() == 3 && reply[0] == 'E') throw RemoteFailure(Kind::Refused, reply);
      throw RemoteFailure(Kind::Protocol, "a read answered with another length than asked for");
    }
    for (std::size_t i = 0; i < length; ++i)
      bytes[done + i] = static_cast<std::uint8_t>(
          HexDigits::valueOf(static_cast<std::uint8_t>(reply[2 * i])) << 4 |
          HexDigits::valueOf(static_cast<std::uint8_t>(reply[2 * i + 1])));
    done += length;
  }
}

std::optional<std::uint32_t> GdbClient::crc(std::uint64_t address, std::uint64_t length) {
  if (noCrc_ || length == 0) return std::nullopt;
  const std::string reply =
      request(joinText({"qCRC:", hex(address), ",", hex(length)}), kSmallReply);
  if (reply.empty()) {
    noCrc_ = true;  // the server does not know the packet
    return std::nullopt;
  }
  if (reply[0] == 'E') return std::nullopt;  // the reads tell why
  const auto value =
      reply[0] == 'C' && reply.size() <= 9 ? hexValue(reply.substr(1)) : std::nullopt;
  if (!value)
    throw RemoteFailure(Kind::Protocol, joinText({"a qCRC reply that is no CRC: '",
                                                  std::string_view(reply).substr(0, 40), "'"}));
  return static_cast<std::uint32_t>(*value);
}

}  // namespace brontel
