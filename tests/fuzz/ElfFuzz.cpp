// The ELF reader and the tables' lookup on arbitrary bytes: a FileError or a result, never a
// crash or a read past the end (AddressSanitizer watches).
#include <cstdint>
#include <vector>

#include "FileError.h"
#include "image/AssetCheck.h"
#include "image/ElfImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input, so that a read one byte past it is seen.
  const std::vector<std::uint8_t> bytes(data, data + size);
  try {
    const brontel::ElfImage elf("fuzz.elf", bytes);
    const brontel::AssetCheck check(elf, nullptr);
    for (const brontel::LinkedTable& table : check.brontelTables()) {
      for (const std::uint8_t byte : table.bytes) (void)byte;
    }
    for (const auto& symbol : elf.symbols()) (void)check.find(symbol.name);
    (void)brontel::AssetCheck::lowestLoadAddress(elf);
  } catch (const brontel::FileError&) {
  }
  return 0;
}
