#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ctext/ByteRowSink.h"
#include "stream/LineSink.h"

namespace brontel {

// A listing that nobody reads: it takes lines and byte rows and makes nothing of them, so that
// a pass that needs no listing pays nothing for one.
class NoListing : public LineSink, public ByteRowSink {
 public:
  void append(std::string_view) override {}
  ByteRowSink* rows() override { return this; }
  void addRowBytes(std::span<const std::uint8_t>) override {}
  void endRows() override {}
};

}  // namespace brontel
