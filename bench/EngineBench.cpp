// Engine throughput and memory: the C-array writer, the compact listing and the scanner.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "ConversionPass.h"
#include "ctext/CArrayWriter.h"
#include "ctext/LineStore.h"
#include "scan/ByteLiteralScanner.h"
#include "stream/ProgressValue.h"

namespace {

using namespace brontel;

// A multiple of 8, so the 8-byte draws in randomSource fill the whole buffer: 12,500,000 of them,
// with no zero tail.
constexpr std::size_t kSourceBytes = 100'000'000;

class BufferSource : public ByteSource {
 public:
  // Keeps a reference, not a copy, so the string must outlive the source; the callers here pass
  // static strings.
  explicit BufferSource(const std::string& bytes) : bytes_(bytes) {}
  std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
    // From the end of the string on, n is 0; offset_ never passes the size, so the subtraction
    // cannot wrap.
    const std::size_t n = std::min(capacity, bytes_.size() - offset_);
    std::memcpy(buffer, bytes_.data() + offset_, n);
    offset_ += n;
    return n;
  }

 private:
  const std::string& bytes_;
  std::size_t offset_ = 0;
};

class CountingSink : public LineSink {
 public:
  void clear() override {}
  void append(std::string_view line) override {
    chars += line.size();
    // Makes the pointer count as used, so the optimizer cannot drop the formatting behind a line
    // whose text nobody reads.
    benchmark::DoNotOptimize(line.data());
  }
  std::size_t chars = 0;
};

const std::string& randomSource() {
  // Filled once, on the first call; the fixed seed gives every run the same bytes, so timings
  // compare.
  static const std::string bytes = [] {
    std::mt19937_64 generator(42);
    std::string b(kSourceBytes, '\0');
    for (std::size_t i = 0; i + 8 <= b.size(); i += 8) {
      const std::uint64_t v = generator();
      std::memcpy(b.data() + i, &v, 8);
    }
    return b;
  }();
  return bytes;
}

template <class Sink>
void convert(const std::string& bytes, Sink& listing) {
  CountingSink preview;
  ProgressValue progress;
  BufferSource source(bytes);
  CArrayWriter writer;
  ConversionPass("bench.bin", source, bytes.size(), writer, "File1", {preview, listing, progress});
}

const std::string& cTextOfRandomSource() {
  static const std::string text = [] {
    LineStore store;
    convert(randomSource(), store);
    std::string t;
    // A first guess at the text's length; the string still grows if the listing needs more.
    t.reserve(store.memoryUsed());
    for (std::size_t i = 0; i < store.size(); ++i) {
      t += store.line(i);
      t += "\r\n";
    }
    return t;
  }();
  return text;
}

void BM_WriteCArray(benchmark::State& state) {
  // Fetched before the loop so that generating the bytes stays out of the timing.
  const std::string& bytes = randomSource();
  for (auto _ : state) {
    CountingSink listing;
    convert(bytes, listing);
    benchmark::DoNotOptimize(listing.chars);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteCArray)->Unit(benchmark::kMillisecond);

void BM_LineStoreListing(benchmark::State& state) {
  const std::string& bytes = randomSource();
  double perByte = 0;
  for (auto _ : state) {
    // A new store each pass, so memoryUsed covers one listing; freeing it falls within the timed
    // loop.
    LineStore store;
    convert(bytes, store);
    perByte = static_cast<double>(store.memoryUsed()) / static_cast<double>(bytes.size());
  }
  state.counters["bytes_per_source_byte"] = perByte;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LineStoreListing)->Unit(benchmark::kMillisecond);

void BM_ScanByteLiterals(benchmark::State& state) {
  // The first call converts the whole random source to get this text, so it too must come before
  // the loop.
  const std::string& text = cTextOfRandomSource();
  double heldRatio = 0;
  for (auto _ : state) {
    HeldBytes held;
    CountingSink preview, listing;
    ProgressValue progress;
    BufferSource source(text);
    ByteLiteralScanner scanner(held);
    ConversionPass("bench.c", source, text.size(), scanner, "", {preview, listing, progress});
    // Divided by the number of bytes held, while the throughput below counts characters of C text.
    heldRatio = static_cast<double>(held.stream().memoryUsed()) / static_cast<double>(held.count());
  }
  state.counters["held_memory_per_byte"] = heldRatio;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScanByteLiterals)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
