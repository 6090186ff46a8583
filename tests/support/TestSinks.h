#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stream/LineSink.h"
#include "stream/ProgressSink.h"

namespace brontel::testing {

// Lines in plain strings, with a record of hide and show.
class MemoryLines : public LineSink {
 public:
  void clear() override { lines.clear(); }
  void append(std::string_view line) override { lines.emplace_back(line); }
  void hide() override { visible = false; }
  void show() override { visible = true; }

  std::vector<std::string> lines;
  bool visible = true;
};

// Keeps every position it was set to.
class RecordingProgress : public ProgressSink {
 public:
  void setMaximum(std::int64_t value) override { max = value; }
  std::int64_t maximum() const override { return max; }
  void setPosition(std::int64_t value) override {
    pos = value;
    history.push_back(value);
  }
  std::int64_t position() const override { return pos; }

  std::int64_t max = 100;
  std::int64_t pos = 0;
  std::vector<std::int64_t> history;
};

}  // namespace brontel::testing
