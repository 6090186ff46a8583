/* zlib's CRC-32, one bit at a time: what the test programs compare a header's NAME_CRC32 and a
   bundle index's crc32 with, on the host and on the emulated Cortex-M4. */
#ifndef ZLIB_CRC32_H
#define ZLIB_CRC32_H

#include <stddef.h>
#include <stdint.h>

static inline uint32_t zlib_crc32(const uint8_t *bytes, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

#endif
