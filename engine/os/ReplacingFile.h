#pragma once

#include <memory>
#include <string>

#include "ByteSink.h"
#include "os/OutputFile.h"

namespace brontel {

// Writes a new version of a file so that the old one survives any failure: the bytes go to a
// temporary file beside the target, which replaces the target only on commit(). A target that
// exists but is no regular file (a device, a pipe) is written in place.
class ReplacingFile : public ByteSink {
 public:
  // Throws FileError::cannotCreate when the target cannot be written.
  explicit ReplacingFile(const std::string& target);
  // Without a commit the temporary file is removed and the target is left as it was.
  ~ReplacingFile() override;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void write(const char* data, std::size_t size) override;
  void commit();

 private:
  std::string target_;
  std::string temporary_;  // empty when writing in place
  std::unique_ptr<OutputFile> file_;
  bool committed_ = false;
};

}  // namespace brontel
