#pragma once

#include <cstdint>
#include <string>

#include "ByteSource.h"

namespace brontel {

// A file opened for reading; closed when the object goes.
class InputFile : public ByteSource {
 public:
  // Throws FileError::cannotOpen with the system's reason.
  explicit InputFile(const std::string& path);
  ~InputFile() override;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&&) = delete;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The byte count at opening.
  std::uint64_t size() const noexcept { return size_; }
  // False for a pipe or a device, whose size says nothing about what can be read.
  bool regular() const noexcept { return regular_; }
  std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;

 private:
#ifdef _WIN32
  void* handle_;
#else
  int fd_;
#endif
  std::uint64_t size_ = 0;
  bool regular_ = true;
};

}  // namespace brontel
