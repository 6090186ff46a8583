#include "image/FirmwareImage.h"

#include <utility>

#include "FileError.h"
#include "Messages.h"
#include "image/HexImages.h"

namespace brontel {

FirmwareImage::FirmwareImage(const Sources& sources, const Ranges& ranges)
    : image_(sources.image),
      // --base says the image is raw before its content is looked at: a QSPI image may begin
      // with any bytes, ":", "S0" or an ELF magic among them.
      kind_(sources.base ? ImageKind::Raw : imageKindOf(image_.bytes())) {
  using Why = Refused::Why;
  if (kind_ == ImageKind::Elf && sources.elf)
    throw Refused(Why::ElfTakesNoElf, kind_, sources.image);
  if (kind_ != ImageKind::Elf && !sources.elf) throw Refused(Why::NeedsElf, kind_, sources.image);
  if (sources.elf) {
    linked_.emplace(*sources.elf);
  } else {
    linked_.emplace(sources.image, image_.bytes());
  }
  if (kind_ != ImageKind::Elf) flash_.emplace(flashOf(sources, ranges(elf())));
}

// Of a record text only the bytes of `kept`, or their comparisons; of a raw image the file itself,
// from its base.
MemoryImage FirmwareImage::flashOf(const Sources& sources, Kept kept) const {
  const BytesRead read = released();
  // The record text is read, not touched through the mapping, so that its memory stays that of
  // the regions in flight.
  const PartCopy copy = [this](std::span<const std::uint8_t> part,
                               std::vector<std::uint8_t>& buffer) {
    return image_.copy(part, buffer);
  };
  if (kind_ == ImageKind::IntelHex)
    return readIntelHex(sources.image, image_.bytes(),
                        MemoryImage(std::move(kept.ranges), std::move(kept.expected)), read,
                        kRecordRegion, copy);
  if (kind_ == ImageKind::SRecord)
    return readSRecords(sources.image, image_.bytes(),
                        MemoryImage(std::move(kept.ranges), std::move(kept.expected)), read,
                        kRecordRegion, copy);
  const auto base = sources.base ? sources.base : AssetCheck::lowestLoadAddress(elf());
  if (!base) throw FileError::readFailed(elfPath(), Messages::noLoadableSection());
  MemoryImage flash;
  // An image that would run past the last address holds nothing that can be compared.
  if (!flash.view(*base, image_.bytes()))
    throw Refused(Refused::Why::PastLastAddress, kind_, sources.image);
  return flash;
}

BytesRead FirmwareImage::released() const {
  return [this](std::span<const std::uint8_t> part) {
    image_.release(part);
    if (linked_) linked_->release(part);
  };
}

}  // namespace brontel
