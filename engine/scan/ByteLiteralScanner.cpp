#include "scan/ByteLiteralScanner.h"

#include <cstring>

#include "ctext/HexText.h"
#include "text/HexDigits.h"

namespace brontel {

namespace {

constexpr const auto& kDigitValue = HexDigits::kValues;

// "x" and "X" differ only in the bit 0x20.
constexpr bool isX(std::uint8_t c) { return (c | 0x20) == 'x'; }

}  // namespace

// One byte of the rules, for the few bytes around piece boundaries.
void ByteLiteralScanner::Machine::step(std::uint8_t byte) {
  switch (state_) {
    case State::Idle:
      if (byte == '0') state_ = State::AfterZero;
      return;
    case State::AfterZero:
      // Not an "x": this byte is consumed, even when it is a "0".
      state_ = isX(byte) ? State::FirstDigit : State::Idle;
      return;
    case State::FirstDigit:
      firstDigit_ = kDigitValue[byte];
      state_ = State::SecondDigit;
      return;
    case State::SecondDigit: {
      const std::uint8_t second = kDigitValue[byte];
      state_ = State::Idle;
      if ((firstDigit_ | second) < 16) {
        found(static_cast<std::uint8_t>(firstDigit_ << 4 | second));
      }
      return;
    }
  }
}

void ByteLiteralScanner::Machine::flush() {
  const std::span<const std::uint8_t> bytes(pending_, pendingCount_);
  pendingCount_ = 0;
  found_.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  rows_.add(bytes);
}

std::size_t ByteLiteralScanner::Machine::takeRowLines(std::span<const std::uint8_t> text,
                                                      std::size_t& consumed) {
  consumed = 0;
  std::size_t lines = 0;
  for (;;) {
    if (pendingCount_ + HexText::kRowBytes > kPendingBytes) flush();
    std::size_t taken = 0;
    const std::size_t rows = HexText::takeRowLines(
        reinterpret_cast<const char*>(text.data()) + consumed, text.size() - consumed,
        pending_ + pendingCount_, (kPendingBytes - pendingCount_) / HexText::kRowBytes, taken);
    pendingCount_ += rows * HexText::kRowBytes;
    consumed += taken;
    lines += rows;
    // The rows stopped where the pending bytes were full; else where the rows end.
    if (pendingCount_ + HexText::kRowBytes <= kPendingBytes) return lines;
  }
}

namespace {

// From a byte that is no '0', the next '0' at which a literal may start, or null. In byte rows
// it is one byte on; elsewhere it is searched for.
inline const std::uint8_t* nextZero(const std::uint8_t* p, const std::uint8_t* end) {
  if (p[1] == '0') return p + 1;
  return static_cast<const std::uint8_t*>(
      std::memchr(p + 2, '0', static_cast<std::size_t>(end - p - 2)));
}

}  // namespace

inline void ByteLiteralScanner::Machine::keep(std::uint8_t byte, std::size_t& pending) {
  pending_[pending++] = byte;
  if (pending == kPendingBytes) {
    pendingCount_ = pending;
    flush();
    pending = 0;
  }
}

// A whole row of 16 entries "0xAB," at once: from Idle the rules give exactly its bytes.
inline bool ByteLiteralScanner::Machine::takeWholeRow(const std::uint8_t*& p,
                                                      const std::uint8_t* end,
                                                      std::size_t& pending) {
  if (end - p < static_cast<std::ptrdiff_t>(HexText::kRowChars)) return false;
  if (pending + HexText::kRowBytes > kPendingBytes) {
    pendingCount_ = pending;
    flush();
    pending = 0;
  }
  if (!HexText::takeRow(reinterpret_cast<const char*>(p), pending_ + pending)) return false;
  p += HexText::kRowChars;
  pending += HexText::kRowBytes;
  return true;
}

void ByteLiteralScanner::Machine::feed(std::span<const std::uint8_t> text) {
  const std::uint8_t* p = text.data();
  const std::uint8_t* const end = p + text.size();
  while (p < end && state_ != State::Idle) step(*p++);
  // Idle from here: a literal that starts at p lies wholly in this piece when 4 bytes remain.
  // The count stays in a local, so that no store to the buffer may alias it.
  std::size_t pending = pendingCount_;
  while (end - p >= 4) {
    if (*p != '0') {
      p = nextZero(p, end);
      if (p == nullptr) {
        p = end;
        break;
      }
      if (end - p < 4) break;
    }
    if (!isX(p[1])) {
      p += 2;
    } else if (!takeWholeRow(p, end, pending)) {
      const std::uint8_t high = kDigitValue[p[2]];
      const std::uint8_t low = kDigitValue[p[3]];
      p += 4;
      if ((high | low) < 16) keep(static_cast<std::uint8_t>(high << 4 | low), pending);
    }
  }
  pendingCount_ = pending;
  while (p < end) step(*p++);
  flush();
}

void ScanByteLiterals(SourceReader& source, ByteSink& out, LineSink& listing,
                      ProgressPacer& pacer) {
  pacer.start(source.expectedSize());
  ByteRowWriter rows(listing);
  ByteLiteralScanner::Machine machine(out, rows);
  for (auto chunk = source.next(); !chunk.empty(); chunk = source.next()) machine.feed(chunk);
  rows.finish();
}

void ScanByteLiterals(SourceReader& source, HeldBytes& held, LineSink& listing,
                      ProgressPacer& pacer) {
  held.renew();
  // A listing that shows rows from bytes shows the held ones: the found bytes exist once.
  if (ByteRowSink* rows = listing.rows()) rows->shareRowBytes(held.shared());
  ScanByteLiterals(source, static_cast<ByteSink&>(held), listing, pacer);
}

void ByteLiteralScanner::run(const SweepContext& context) {
  if (held_) {
    ScanByteLiterals(context.source, *held_, context.listing, context.pacer);
  } else {
    ScanByteLiterals(context.source, *out_, context.listing, context.pacer);
  }
}

}  // namespace brontel
