#include "scan/CTextScanner.h"

#include "scan/CTextLineSplitter.h"
#include "scan/StringTableRecogniser.h"

namespace brontel {

// Counts what reaches the sink.
class CTextScanner::Counting : public ByteSink {
 public:
  Counting(ByteSink& out, std::uint64_t& count) : out_(out), count_(count) {}
  void write(const char* data, std::size_t size) override {
    out_.write(data, size);
    count_ += size;
  }

 private:
  ByteSink& out_;
  std::uint64_t& count_;
};

void CTextScanner::run(const SweepContext& context) {
  found_ = 0;
  utf16_ = false;
  Counting out(out_, found_);
  context.pacer.start(context.source.expectedSize());
  ByteRowWriter rows(context.listing);
  ByteLiteralScanner::Machine machine(out, rows);
  StringTableRecogniser tables(name_);
  CTextLineSplitter lines(tables, machine, out, rows);
  bool first = true;
  for (auto chunk = context.source.next(); !chunk.empty(); chunk = context.source.next()) {
    if (first) {
      utf16_ = chunk.size() >= 2 &&
               ((chunk[0] == 0xFF && chunk[1] == 0xFE) || (chunk[0] == 0xFE && chunk[1] == 0xFF));
      first = false;
    }
    lines.take({reinterpret_cast<const char*>(chunk.data()), chunk.size()});
  }
  lines.finish();
  rows.finish();
}

}  // namespace brontel
