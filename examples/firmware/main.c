// The smallest Cortex-M4 firmware that uses a converted picture, once it has checked the
// picture against the CRC-32 of its header: an asset in an external flash may be stale or torn.
#include <stddef.h>
#include <stdint.h>

#include "logo.h"

volatile uint32_t checksum;

// zlib's CRC-32, one bit at a time: the value of logo_CRC32.
static uint32_t crc32(const uint8_t* bytes, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

int main(void) {
  if (crc32(logo.table, logo.size) == logo_CRC32) {
    for (uint32_t i = 0; i < logo.size; ++i) checksum += logo.table[i];
  }
  for (;;) {
  }
}

extern uint32_t _estack;
void Reset_Handler(void) { main(); }

__attribute__((section(".isr_vector"), used)) void (*const vectors[])(void) = {
    (void (*)(void))&_estack, Reset_Handler};
