#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/AssetCheck.h"
#include "image/LinkedElf.h"
#include "image/MemoryImage.h"
#include "os/MappedFile.h"
#include "stream/BytesRead.h"

namespace brontel {

// A firmware image as check compares it: the image file, the linked ELF that places its tables
// (the image itself, or the one given), and for an image that is no ELF its flash bytes by
// address. Which kind needs an ELF or a base is decided here, once.
class FirmwareImage {
 public:
  struct Sources {
    std::string image;
    std::optional<std::string> elf;     // the linked ELF of a HEX, S-record or raw image
    std::optional<std::uint64_t> base;  // where a raw image starts: the image is then raw
  };

  // Sources that make no image: each is the caller's to word, as a misuse rather than damage.
  class Refused : public std::runtime_error {
   public:
    enum class Why {
      ElfTakesNoElf,    // an ELF image with an ELF given: it holds its own addresses
      NeedsElf,         // a HEX, S-record or raw image without the ELF that places its tables
      PastLastAddress,  // a raw image that at its base runs past the last address
    };
    Refused(Why why, ImageKind kind, std::string image)
        : std::runtime_error("image refused"), why(why), kind(kind), image(std::move(image)) {}
    Why why;
    ImageKind kind;
    std::string image;
  };

  // From the ELF alone, the load ranges of the tables to be compared: of a record image only
  // those are held in memory, or compared as it is read where their assets are known.
  struct Kept {
    std::vector<AddressRange> ranges;
    std::vector<ExpectedBytes> expected;
  };
  using Ranges = std::function<Kept(const ElfImage&)>;

  // Throws Refused, or FileError where a file cannot be read or is damaged.
  FirmwareImage(const Sources& sources, const Ranges& ranges);
  FirmwareImage(const FirmwareImage&) = delete;
  FirmwareImage& operator=(const FirmwareImage&) = delete;

  ImageKind kind() const noexcept { return kind_; }
  const ElfImage& elf() const noexcept { return linked_->elf(); }
  const std::string& elfPath() const noexcept { return linked_->path(); }
  // The flash bytes of an image that is no ELF; null for an ELF, whose sections hold them.
  const MemoryImage* flash() const noexcept { return flash_ ? &*flash_ : nullptr; }
  // What has been read of the files goes back to the system as a check moves on.
  BytesRead released() const;

 private:
  MemoryImage flashOf(const Sources& sources, Kept kept) const;

  MappedFile image_;
  ImageKind kind_;
  std::optional<LinkedElf> linked_;
  std::optional<MemoryImage> flash_;
};

}  // namespace brontel
