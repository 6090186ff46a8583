#pragma once

#include <memory>
#include <string_view>

#include "ByteSink.h"
#include "LineSink.h"

namespace brontel {

// Writes each appended line as its bytes followed by CR LF, buffered in large blocks.
class LineFileWriter : public LineSink {
 public:
  static constexpr std::size_t kBufferBytes = 1 << 20;

  explicit LineFileWriter(ByteSink& sink);

  void clear() override {}
  void append(std::string_view line) override;
  // Writes out what is buffered.
  void flush();

 private:
  void put(const char* data, std::size_t size);

  ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace brontel
