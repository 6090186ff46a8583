/*
 * Decodes the stream with a state machine that keeps its place between calls, so a packet may
 * arrive split anywhere. feed() handles the framing and passes the bytes after "$" to
 * payloadByte(), which sums them and undoes escapes and runs through append(). The payload is
 * complete once feed() returns Packet, and the next "$" clears it.
 */
#include "remote/GdbReplyReader.h"

#include "remote/RemoteFailure.h"
#include "text/HexDigits.h"

namespace brontel {

namespace {

// "*" and a count character repeat the character before it count - 29 times; these counts are
// the ones the protocol allows (3 to 97 repeats; "#" and "$" are never counts).
constexpr int kRunBase = 29;

}  // namespace

void GdbReplyReader::append(char c) {
  if (payload_.size() >= maxPayload_)
    throw RemoteFailure(RemoteFailure::Kind::Protocol, "a reply longer than was asked for");
  payload_ += c;
}

GdbReplyReader::Event GdbReplyReader::payloadByte(std::uint8_t byte) {
  if (byte == '#') {
    state_ = State::Checksum;
    return Event::None;
  }
  // The checksum covers the bytes as sent, so "}", "*" and the count are summed before they are
  // decoded.
  sum_ = static_cast<std::uint8_t>(sum_ + byte);
  if (state_ == State::Escaped) {
    append(static_cast<char>(byte ^ 0x20));
    state_ = State::Payload;
  } else if (state_ == State::Run) {
    const int repeats = byte - kRunBase;
    if (payload_.empty() || repeats < 3 || byte == '$')
      throw RemoteFailure(RemoteFailure::Kind::Protocol,
                          "a run length the protocol does not allow");
    // "0* " decodes to four zeros: the space is 32, and 32 - 29 gives 3 repeats after the first.
    // Each goes through append(), so a run cannot pass the bound.
    for (int i = 0; i < repeats; ++i) append(payload_.back());
    state_ = State::Payload;
  } else if (byte == '}') {
    state_ = State::Escaped;
  } else if (byte == '*') {
    state_ = State::Run;
  } else {
    append(static_cast<char>(byte));
  }
  return Event::None;
}

GdbReplyReader::Event GdbReplyReader::feed(std::uint8_t byte) {
  switch (state_) {
    case State::Outside:
      if (byte == '$') {
        payload_.clear();
        sum_ = 0;
        state_ = State::Payload;
      }
      return byte == '+' ? Event::Ack : byte == '-' ? Event::Nack : Event::None;
    case State::Payload:
    case State::Escaped:
    case State::Run:
      return payloadByte(byte);
    case State::Checksum:
      given_ = HexDigits::valueOf(byte);
      state_ = State::ChecksumLow;
      return Event::None;
    case State::ChecksumLow:
      break;
  }
  const std::uint8_t low = HexDigits::valueOf(byte);
  state_ = State::Outside;
  // A digit value above 15 in either half fails the packet. For "$OK#9a" the sum is 0x4F + 0x4B =
  // 0x9A, which matches.
  if ((given_ | low) > 15 || static_cast<std::uint8_t>(given_ << 4 | low) != sum_)
    return Event::BadChecksum;
  return Event::Packet;
}

}  // namespace brontel
