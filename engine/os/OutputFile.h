#pragma once

#include <string>

#include "os/NativeHandle.h"
#include "stream/ByteSink.h"

namespace brontel {

// Writes bytes to an open file handle: standard output, or a file that is written in place.
class OutputFile : public ByteSink {
 public:
  // Standard output, called `name` in messages.
  static OutputFile standardOutput(std::string name);
  // Whether `path` is the file that standard output writes to, as /dev/stdout is.
  static bool isStandardOutput(const std::string& path);
  // Creates or truncates `path`. Throws FileFailure (Create).
  static OutputFile createOrTruncate(const std::string& path);
  // A file opened elsewhere, called `name` in messages: owned, it is closed with this object;
  // borrowed, it stays open.
  static OutputFile adopt(NativeHandle handle, std::string name) {
    return OutputFile(handle, true, std::move(name));
  }
  static OutputFile borrow(NativeHandle handle, std::string name) {
    return OutputFile(handle, false, std::move(name));
  }
  // The system's handle, for the calls that act on the open file as a whole.
  NativeHandle handle() const noexcept { return handle_; }

  ~OutputFile() override;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Throws FileFailure (Write) naming the file.
  void write(const char* data, std::size_t size) override;
  // Waits until what was written is on the disk.
  void sync();
  // Closes the file, reporting a failure that a silent close would hide.
  void close();

 private:
  // `name` is what messages call the file.
  OutputFile(NativeHandle handle, bool owned, std::string name)
      : handle_(handle), owned_(owned), name_(std::move(name)) {}
  NativeHandle handle_;
  bool owned_;
  std::string name_;
};

}  // namespace brontel
