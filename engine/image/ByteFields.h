#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "FileError.h"
#include "Messages.h"
#include "text/TextJoin.h"

namespace brontel {

// Little-endian fields of a file held in memory, each checked against the file's length before
// it is read: a field past the end is a FileError that names the file, the format and the offset,
// as damaged() words any damage a reader of the format finds.
class ByteFields {
 public:
  ByteFields(std::string_view name, std::string_view format, std::span<const std::uint8_t> bytes)
      : name_(name), format_(format), bytes_(bytes) {}

  std::uint64_t size() const noexcept { return bytes_.size(); }
  std::span<const std::uint8_t> bytes() const noexcept { return bytes_; }

  // Throws unless [offset, offset + length) lies in the file; `what` names the field.
  void need(std::uint64_t offset, std::uint64_t length, std::string_view what) const {
    if (offset > bytes_.size() || length > bytes_.size() - offset)
      throw damaged(offset, joinText({what, " lies past the end of the file"}));
  }
  std::uint64_t read(std::uint64_t offset, unsigned width, std::string_view what) const {
    need(offset, width, what);
    std::uint64_t value = 0;
    for (unsigned i = width; i-- > 0;) value = value << 8 | bytes_[offset + i];
    return value;
  }
  std::span<const std::uint8_t> range(std::uint64_t offset, std::uint64_t length,
                                      std::string_view what) const {
    need(offset, length, what);
    return bytes_.subspan(offset, length);
  }
  FileError damaged(std::uint64_t offset, std::string_view what) const {
    return FileError::readFailed(name_, Messages::damagedImage(format_, offset, what));
  }

 private:
  std::string name_;
  std::string_view format_;
  std::span<const std::uint8_t> bytes_;
};

}  // namespace brontel
