// Code written for objcopy -I binary's symbols: it links against objcopy's object or against
// Brontel's C file unchanged, and reports the CRC-32 and size it reads through them.
#include <stdint.h>

#include "report.h"

extern const uint8_t _binary_logo_bmp_start[];
extern const uint8_t _binary_logo_bmp_end[];
extern const uint8_t _binary_logo_bmp_size[];

int main(void) {
  const uint32_t size = (uint32_t)(uintptr_t)_binary_logo_bmp_size;
  static const char* const names[] = {"crc", "size", "span"};
  const uint32_t values[] = {zlib_crc32(_binary_logo_bmp_start, size), size,
                             (uint32_t)(_binary_logo_bmp_end - _binary_logo_bmp_start)};
  report(names, values, 3);
}
