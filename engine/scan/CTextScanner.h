#pragma once

#include <cstdint>
#include <string>

#include "stream/ByteSink.h"
#include "stream/Sweep.h"

namespace brontel {

// The CLI's C-to-binary sweep: every byte literal as the window's scanner finds it, and besides,
// the tables of the forms Brontel writes that hold no "0xAB" entries. A string table, known by
// the template Brontel writes (StringTableRecogniser), gives its bytes where it stands; an incbin
// or embed table, whose bytes are in the asset file, stops the sweep with a FileError naming that
// file, which is not read. The text is taken line by line (CTextLineSplitter, in CTextSweep).
class CTextScanner : public Sweep {
 public:
  // `name` is what messages call the text.
  CTextScanner(ByteSink& out, std::string name) : out_(out), name_(std::move(name)) {}
  void run(const SweepContext& context) override;

  // What the last run found, for the notices of the CLI.
  std::uint64_t bytesFound() const noexcept { return found_; }
  bool startsWithUtf16Mark() const noexcept { return utf16_; }

 private:
  ByteSink& out_;
  std::string name_;
  std::uint64_t found_ = 0;
  bool utf16_ = false;
};

}  // namespace brontel
