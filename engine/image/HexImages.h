#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "image/MemoryImage.h"
#include "stream/BytesRead.h"
#include "stream/PartCopy.h"

namespace brontel {

// The text formats of flash images: each line a record with its address, its bytes and a
// checksum. A line that is no record, a wrong checksum or an overlap is a FileError that names
// the file and the line's offset. The records' bytes go into `image`, which may hold only some
// of them. The lines of a large text are decoded ahead in threads, regions of about `region`
// bytes, and read in order: the result is the same whatever the regions. `read` is told of every
// byte of the text, some twice, so that every page of up to 64 KiB lies whole in one part told:
// of most of a region once it is decoded, in any order and from the thread that decoded it, and
// of all read so far, every few regions, in order. Where `copy` is given, the lines are read
// only from what it gives, a piece of each region at a time, and so are the regions' cuts.
inline constexpr std::size_t kRecordRegion = 512 * 1024;

// Intel HEX: data, end of file, and extended segment and linear addresses.
MemoryImage readIntelHex(std::string_view name, std::span<const std::uint8_t> text,
                         MemoryImage image = MemoryImage(), const BytesRead& read = {},
                         std::size_t region = kRecordRegion, const PartCopy& copy = {});
// Motorola S-record: S1, S2 and S3 data with 16-, 24- and 32-bit addresses.
MemoryImage readSRecords(std::string_view name, std::span<const std::uint8_t> text,
                         MemoryImage image = MemoryImage(), const BytesRead& read = {},
                         std::size_t region = kRecordRegion, const PartCopy& copy = {});

}  // namespace brontel
