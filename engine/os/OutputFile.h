#pragma once

#include <string>

#include "ByteSink.h"

namespace brontel {

// Writes bytes to an open file handle: standard output, or a file that is written in place.
class OutputFile : public ByteSink {
 public:
  static OutputFile standardOutput();
  // Creates or truncates `path`. Throws FileError::cannotCreate.
  static OutputFile createOrTruncate(const std::string& path);

  ~OutputFile() override;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(const char* data, std::size_t size) override;
  // Closes the file, reporting a failure that a silent close would hide.
  void close();

 private:
  friend class ReplacingFile;
#ifdef _WIN32
  OutputFile(void* handle, bool owned) : handle_(handle), owned_(owned) {}
  void* handle_;
#else
  OutputFile(int fd, bool owned) : fd_(fd), owned_(owned) {}
  int fd_;
#endif
  bool owned_;
};

}  // namespace brontel
