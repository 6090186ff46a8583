#pragma once

#include <cstdint>
#include <string>

#include "os/NativeHandle.h"
#include "stream/ByteSource.h"

namespace brontel {

// A file opened for reading; closed when the object goes.
class InputFile : public ByteSource {
 public:
  enum class Accept {
    RegularFile,  // a pipe, device or folder is refused at once, without waiting on it
    Anything,     // read as cat reads it; only a folder is refused
  };

  // Throws FileFailure (Open) with the system's error, or FileRefusal::NotRegular.
  explicit InputFile(const std::string& path, Accept accept = Accept::RegularFile);
  // Standard input, called `name` in messages; it stays open when the object goes.
  static InputFile standardInput(std::string name);
  ~InputFile() override;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&&) = delete;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The byte count at opening; says nothing for a pipe or a device.
  std::uint64_t size() const noexcept { return size_; }
  bool regular() const noexcept { return regular_; }
  // The name used in messages.
  const std::string& name() const noexcept { return name_; }
  std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
  // The `size` bytes at `offset` of a regular file, read whole, from any thread at once, without
  // regard to where read() has got to. Throws FileFailure (Read), with FileRefusal::EndedEarly
  // where the file ends before them.
  void readAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) const;

 private:
  friend class MappedFile;  // maps the open file in place of reading it
  InputFile() = default;
  void describe();

  NativeHandle handle_;
  bool owned_ = true;
  std::string name_;
  std::uint64_t size_ = 0;
  bool regular_ = true;
};

}  // namespace brontel
