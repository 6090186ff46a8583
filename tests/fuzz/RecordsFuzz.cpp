// The Intel HEX and S-record readers on arbitrary text: a FileError or an image, never a crash.
// The first byte chooses the reader; the image read back must hold what its records counted.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FileError.h"
#include "image/HexImages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::uint8_t> text(data + 1, data + size);
  try {
    const brontel::MemoryImage image = (data[0] & 1) ? brontel::readSRecords("fuzz.srec", text)
                                                     : brontel::readIntelHex("fuzz.hex", text);
    // Every byte comes from two hex digits of the text.
    if (image.byteCount() > text.size() / 2) std::abort();
  } catch (const brontel::FileError&) {
  }
  return 0;
}
