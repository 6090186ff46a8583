#include "scan/ParallelTextScan.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ctext/ByteRowSink.h"
#include "ctext/ByteRowWriter.h"
#include "scan/ByteLiteralScanner.h"
#include "scan/CTextLineSplitter.h"
#include "scan/StringTableRecogniser.h"
#include "stream/LineSink.h"

namespace brontel {

namespace {

// A listing that nobody reads: its rows cost nothing.
class NoListing : public LineSink, public ByteRowSink {
 public:
  void append(std::string_view) override {}
  ByteRowSink* rows() override { return this; }
  void addRowBytes(std::span<const std::uint8_t>) override {}
  void endRows() override {}
};

// Counts what reaches a sink.
class CountingSink : public ByteSink {
 public:
  explicit CountingSink(ByteSink& out) : out_(out) {}
  void write(const char* data, std::size_t size) override {
    out_.write(data, size);
    count += size;
  }
  std::uint64_t count = 0;

 private:
  ByteSink& out_;
};

// Bytes held in memory, as a region's scan ahead gives them.
class HeldSink : public ByteSink {
 public:
  void write(const char* data, std::size_t size) override { bytes.append(data, size); }
  std::string bytes;
};

// One scan: the literal scanner and the recogniser behind a line splitter, as CTextScanner
// wires them.
struct Scan {
  Scan(ByteSink& out, const std::string& name)
      : rows(listing), machine(out, rows), tables(name), lines(tables, machine, out, rows) {}
  void take(std::span<const std::uint8_t> text) {
    lines.take({reinterpret_cast<const char*>(text.data()), text.size()});
  }
  NoListing listing;
  ByteRowWriter rows;
  ByteLiteralScanner::Machine machine;
  StringTableRecogniser tables;
  CTextLineSplitter lines;
};

// What a region's scan ahead gave: its bytes and lines, or nothing where it cannot stand, and
// the state it assumed at its start.
struct Ahead {
  bool stands = false;
  bool inTable = false;
  std::string bytes;
  std::uint64_t lines = 0;
};

// Whether a region's first line, past any indentation, is a string literal: most likely a line
// of a string table that began before it.
bool startsWithString(std::span<const std::uint8_t> region) {
  const auto first = std::find_if(region.begin(), region.end(),
                                  [](std::uint8_t c) { return c != ' ' && c != '\t'; });
  return first != region.end() && *first == '"';
}

// A region scanned as a text of its own: from the fresh state, or within a table where it starts
// with a string. It stands where it ends in the state it started in, having read no table's end
// where it started in one, and without an error.
Ahead scanAhead(std::span<const std::uint8_t> region, bool last, const std::string& name) {
  Ahead ahead;
  ahead.inTable = startsWithString(region);
  try {
    HeldSink held;
    // A list row gives a byte for 5 characters, a string line one for 4.
    held.bytes.reserve(region.size() / 4 + 64);
    Scan scan(held, name);
    if (ahead.inTable) scan.tables.assumeTable();
    scan.take(region);
    if (last) scan.lines.finish();
    ahead.stands = ahead.inTable
                       ? scan.tables.tablesEnded() == 0 && scan.lines.betweenTableLines() && !last
                       : last || scan.lines.idle();
    ahead.bytes = std::move(held.bytes);
    ahead.lines = scan.lines.lines();
  } catch (...) {
    // Its error, if it is one, comes again where the region is scanned in order.
    ahead.stands = false;
  }
  return ahead;
}

// The text cut after line ends into regions of about `size` bytes.
std::vector<std::span<const std::uint8_t>> regionsOf(std::span<const std::uint8_t> text,
                                                     std::size_t size) {
  std::vector<std::span<const std::uint8_t>> regions;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.size(), at + size);
    if (end < text.size()) {
      const void* newline = std::memchr(text.data() + end, '\n', text.size() - end);
      end =
          newline
              ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(newline) - text.data()) +
                    1
              : text.size();
    }
    regions.push_back(text.subspan(at, end - at));
    at = end;
  }
  return regions;
}

// A few threads that scan the regions after the one in order, at most `ahead` regions beyond
// it, so that the bytes held stay few whatever the text's size.
class AheadScans {
 public:
  AheadScans(const std::vector<std::span<const std::uint8_t>>& regions, const std::string& name,
             std::size_t ahead)
      : regions_(regions),
        name_(name),
        ahead_(ahead),
        results_(regions.size()),
        ready_(regions.size(), false) {
    const std::size_t threads = std::min(ahead, regions.size() > 1 ? regions.size() - 1 : 0);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  }
  ~AheadScans() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    room_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  AheadScans(const AheadScans&) = delete;
  AheadScans& operator=(const AheadScans&) = delete;

  // The scan ahead of region `index`, once it is done; the regions before it are no longer
  // waited for.
  Ahead take(std::size_t index) {
    std::unique_lock lock(mutex_);
    consumed_ = index;
    room_.notify_one();  // room for one more region ahead
    done_.wait(lock, [&] { return ready_[index]; });
    return std::move(results_[index]);
  }

 private:
  void work() {
    for (;;) {
      std::unique_lock lock(mutex_);
      room_.wait(lock,
                 [&] { return stop_ || next_ >= regions_.size() || next_ <= consumed_ + ahead_; });
      if (stop_ || next_ >= regions_.size()) return;
      const std::size_t index = next_++;
      lock.unlock();
      Ahead result = scanAhead(regions_[index], index + 1 == regions_.size(), name_);
      lock.lock();
      results_[index] = std::move(result);
      ready_[index] = true;
      if (index == consumed_) done_.notify_one();
    }
  }

  const std::vector<std::span<const std::uint8_t>>& regions_;
  const std::string& name_;
  const std::size_t ahead_;
  std::vector<Ahead> results_;
  std::vector<bool> ready_;
  std::size_t next_ = 1, consumed_ = 0;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable room_;  // for the threads: a region may be scanned
  std::condition_variable done_;  // for the reader in order: its next region is scanned
  std::vector<std::thread> threads_;
};

}  // namespace

ParallelTextScan::Result ParallelTextScan::run(std::span<const std::uint8_t> text, ByteSink& out,
                                               const std::string& name, const Done& done,
                                               std::size_t region, std::size_t ahead) {
  if (ahead == 0)
    ahead = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostAhead);
  // Smaller regions for a smaller text, so that each thread has some.
  region = std::clamp<std::size_t>(text.size() / (4 * ahead), kLeastRegion, region);
  Result result;
  result.utf16 = text.size() >= 2 &&
                 ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF));
  CountingSink counted(out);
  Scan inOrder(counted, name);
  const auto regions = regionsOf(text, region);
  AheadScans scans(regions, name, ahead);
  for (std::size_t next = 0; next < regions.size(); ++next) {
    const Ahead scanned = next > 0 ? scans.take(next) : Ahead();
    const bool sameStart =
        scanned.inTable ? inOrder.lines.betweenTableLines() : inOrder.lines.idle();
    if (next > 0 && scanned.stands && sameStart) {
      counted.write(scanned.bytes.data(), scanned.bytes.size());
      inOrder.lines.skipLines(scanned.lines);
      ++result.scannedAhead;
    } else {
      inOrder.take(regions[next]);
    }
    if (done) done(regions[next]);
  }
  inOrder.lines.finish();
  inOrder.rows.finish();
  result.found = counted.count;
  result.regions = regions.size();
  return result;
}

}  // namespace brontel
