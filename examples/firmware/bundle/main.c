// A Cortex-M4 firmware that finds its pictures by path in a bundle of the assets folder, and
// uses each only once its CRC-32 holds.
#include <stddef.h>
#include <stdint.h>

#include "ui.h"

volatile uint32_t checksum;

// zlib's CRC-32, one bit at a time: the value of each index entry's crc32.
static uint32_t crc32(const uint8_t* bytes, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

int main(void) {
  const BrontelAsset* logo = ui_find("logo.bmp");
  if (logo != NULL && crc32(logo->data, logo->size) == logo->crc32) {
    for (size_t i = 0; i < logo->size; ++i) checksum += logo->data[i];
  }
  for (;;) {
  }
}

extern uint32_t _estack;
void Reset_Handler(void) { main(); }

__attribute__((section(".isr_vector"), used)) void (*const vectors[])(void) = {
    (void (*)(void))&_estack, Reset_Handler};
