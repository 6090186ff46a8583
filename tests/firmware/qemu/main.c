// Reports the CRC-32 of the converted asset, read through its descriptor, whether it is the
// header's logo_CRC32, and that start-up and the alignment work: the bytes the firmware sees on
// a real Cortex-M4, from flash.
#include <stdint.h>

#include "logo.h"
#include "report.h"

// Set at start-up: .data and .bss work as C promises.
static uint32_t runs = 1;
static uint32_t zero;

int main(void) {
  static const char* const names[] = {"crc", "size", "matches", "aligned", "start"};
  const uint32_t crc = zlib_crc32(logo.table, logo.size);
  const uint32_t values[] = {crc, logo.size, crc == logo_CRC32,
                             (uint32_t)(uintptr_t)logo.table % 32 == 0, runs == 1 && zero == 0};
  report(names, values, 5);
}
