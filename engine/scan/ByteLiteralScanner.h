#pragma once

#include <cstdint>
#include <span>

#include "ctext/ByteRowWriter.h"
#include "ctext/HeldBytes.h"
#include "stream/LineSink.h"
#include "stream/ProgressPacer.h"
#include "stream/SourceReader.h"
#include "stream/Sweep.h"

namespace brontel {

// Replaces the held bytes with every "0x"/"0X" literal of two hex digits found in the source, in
// order, and lists them as byte rows.
void ScanByteLiterals(SourceReader& source, HeldBytes& held, LineSink& listing,
                      ProgressPacer& pacer);
// The same, but the bytes go to `out` as they are found, and nothing is held.
void ScanByteLiterals(SourceReader& source, ByteSink& out, LineSink& listing, ProgressPacer& pacer);

// The C-to-binary sweep into held bytes, or straight into a sink; either belongs to the caller.
class ByteLiteralScanner : public Sweep {
 public:
  explicit ByteLiteralScanner(HeldBytes& held) : held_(&held) {}
  explicit ByteLiteralScanner(ByteSink& out) : out_(&out) {}
  void run(const SweepContext& context) override;

  // The scanning state machine, fed with consecutive pieces of one text.
  class Machine {
   public:
    Machine(ByteSink& found, ByteRowWriter& rows) : found_(found), rows_(rows) {}
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    // Scans the next piece; the bytes found in it reach the held bytes and rows before it returns.
    void feed(std::span<const std::uint8_t> text);
    // Whether no literal is begun: the next piece starts afresh.
    bool idle() const noexcept { return state_ == State::Idle; }
    // From idle, takes the whole lines at the start of `text` that are full rows of 16 entries
    // "0xAB," ended by CR LF or LF, as feed would; returns how many. Their bytes reach the held
    // bytes and rows at the next feed or flushRows().
    std::size_t takeRowLines(std::span<const std::uint8_t> text, std::size_t& consumed);
    void flushRows() { flush(); }

   private:
    enum class State : std::uint8_t { Idle, AfterZero, FirstDigit, SecondDigit };

    void step(std::uint8_t byte);
    // Found bytes gather here and go out in blocks: fewer calls, and no stores that might alias
    // the counters of the sink.
    void found(std::uint8_t byte) {
      pending_[pendingCount_++] = byte;
      if (pendingCount_ == kPendingBytes) flush();
    }
    void flush();
    void keep(std::uint8_t byte, std::size_t& pending);
    bool takeWholeRow(const std::uint8_t*& p, const std::uint8_t* end, std::size_t& pending);

    static constexpr std::size_t kPendingBytes = 4096;

    ByteSink& found_;
    ByteRowWriter& rows_;
    State state_ = State::Idle;
    std::uint8_t firstDigit_ = 0;
    std::size_t pendingCount_ = 0;
    std::uint8_t pending_[kPendingBytes];
  };

 private:
  HeldBytes* held_ = nullptr;
  ByteSink* out_ = nullptr;
};

}  // namespace brontel
