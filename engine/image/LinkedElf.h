#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "image/ElfImage.h"
#include "os/MappedFile.h"

namespace brontel {

// A linked ELF file that places tables: read from its own file, or from bytes a caller holds,
// with a symbol table (a stripped file has nothing to find a table by). Neither copies nor
// moves, as the ELF reader points into the bytes.
class LinkedElf {
 public:
  // The file at `path`, which must be an ELF file by its magic.
  explicit LinkedElf(const std::string& path);
  // `bytes`, the caller's while this lives, named `path` in messages.
  LinkedElf(const std::string& path, std::span<const std::uint8_t> bytes);
  LinkedElf(const LinkedElf&) = delete;
  LinkedElf& operator=(const LinkedElf&) = delete;

  const ElfImage& elf() const noexcept { return *elf_; }
  const std::string& path() const noexcept { return path_; }
  // Gives back to the system the pages of `part` where it lies in this file.
  void release(std::span<const std::uint8_t> part) const;

 private:
  void read(std::span<const std::uint8_t> bytes);

  std::string path_;
  std::optional<MappedFile> file_;
  std::optional<ElfImage> elf_;
};

}  // namespace brontel
