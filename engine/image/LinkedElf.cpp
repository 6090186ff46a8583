/*
 * Wraps an ELF reader around bytes mapped from a path or lent by a caller; both constructors end
 * in read(), which refuses an image without a symbol table.
 */
#include "image/LinkedElf.h"

#include "FileError.h"
#include "Messages.h"

namespace brontel {

LinkedElf::LinkedElf(const std::string& path) : path_(path) {
  file_.emplace(path);
  if (!ElfImage::isElf(file_->bytes())) throw FileError::readFailed(path, Messages::notElf());
  read(file_->bytes());
}

LinkedElf::LinkedElf(const std::string& path, std::span<const std::uint8_t> bytes) : path_(path) {
  read(bytes);
}

void LinkedElf::read(std::span<const std::uint8_t> bytes) {
  elf_.emplace(path_, bytes);
  if (!elf_->hasSymbolTable()) throw FileError::readFailed(path_, Messages::noSymbolTable());
}

void LinkedElf::release(std::span<const std::uint8_t> part) const {
  // Empty where the caller lent the bytes: there is no mapping to give back.
  if (file_) file_->release(part);
}

}  // namespace brontel
