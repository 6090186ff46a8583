#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ctext/ByteRowWriter.h"
#include "scan/ByteLiteralScanner.h"
#include "scan/CTextLineSplitter.h"
#include "scan/StringTableRecogniser.h"
#include "stream/ByteSink.h"
#include "stream/LineSink.h"

namespace brontel {

// One sweep of a C text, wired once for every reader of one: the byte-literal scanner and the
// string-table recogniser behind a line splitter, their bytes to `out` and the listing's rows,
// counted.
class CTextSweep {
 public:
  // `name` is what messages call the text.
  CTextSweep(ByteSink& out, LineSink& listing, const std::string& name)
      : counted_(out),
        rows_(listing),
        machine_(counted_, rows_),
        tables_(name),
        lines_(tables_, machine_, counted_, rows_) {}
  CTextSweep(const CTextSweep&) = delete;
  CTextSweep& operator=(const CTextSweep&) = delete;

  void take(std::span<const std::uint8_t> text) {
    lines_.take({reinterpret_cast<const char*>(text.data()), text.size()});
  }
  // The text has ended.
  void finish() {
    lines_.finish();
    rows_.finish();
  }
  // Bytes that another sweep found in this one's place, and the lines it took.
  void takeFound(std::string_view bytes, std::uint64_t lines) {
    counted_.write(bytes.data(), bytes.size());
    lines_.skipLines(lines);
  }

  CTextLineSplitter& lines() noexcept { return lines_; }
  StringTableRecogniser& tables() noexcept { return tables_; }
  std::uint64_t found() const noexcept { return counted_.count; }

  // Whether a text's first bytes are a UTF-16 byte-order mark, which this 8-bit reader cannot
  // read.
  static bool startsWithUtf16Mark(std::span<const std::uint8_t> start) noexcept {
    return start.size() >= 2 &&
           ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF));
  }

 private:
  // Counts what reaches the sink.
  class Counting : public ByteSink {
   public:
    explicit Counting(ByteSink& out) : out_(out) {}
    void write(const char* data, std::size_t size) override {
      out_.write(data, size);
      count += size;
    }
    std::uint64_t count = 0;

   private:
    ByteSink& out_;
  };

  Counting counted_;
  ByteRowWriter rows_;
  ByteLiteralScanner::Machine machine_;
  StringTableRecogniser tables_;
  CTextLineSplitter lines_;
};

}  // namespace brontel
