// Reports the CRC-32 of the converted asset, read through its descriptor, over semihosting, and
// ends the emulator: the bytes the firmware sees on a real Cortex-M4, from flash.
#include <stdint.h>

#include "logo.h"

// Semihosting: r0 the operation, r1 its parameter, then the debugger's breakpoint 0xAB.
static uint32_t semihost(uint32_t operation, const void* parameter) {
  register uint32_t r0 __asm__("r0") = operation;
  register const void* r1 __asm__("r1") = parameter;
  __asm__ volatile("bkpt 0xAB" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

static uint32_t crc32(const uint8_t* bytes, uint32_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint32_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Set at start-up: .data and .bss work as C promises.
static uint32_t runs = 1;
static uint32_t zero;

int main(void) {
  static char line[] = "crc 00000000 size 00000000 aligned 0 start 0\n";
  const uint32_t values[2] = {crc32(logo.table, logo.size), logo.size};
  for (int v = 0; v < 2; ++v) {
    for (int i = 0; i < 8; ++i)
      line[4 + v * 14 + i] = "0123456789abcdef"[(values[v] >> (28 - 4 * i)) & 15];
  }
  line[35] = (uint32_t)(uintptr_t)logo.table % 32 == 0 ? '1' : '0';
  line[43] = runs == 1 && zero == 0 ? '1' : '0';
  semihost(0x04, line);                           // SYS_WRITE0
  // SYS_EXIT: on 32-bit Arm the reason itself, ADP_Stopped_ApplicationExit, stands in r1.
  semihost(0x18, (const void*)0x20026);
  for (;;) {
  }
}

extern uint32_t _estack, _sdata, _edata, _sidata, _sbss, _ebss;

void Reset_Handler(void) {
  const uint32_t* from = &_sidata;
  for (uint32_t* to = &_sdata; to < &_edata;) *to++ = *from++;
  for (uint32_t* to = &_sbss; to < &_ebss;) *to++ = 0;
  main();
}

__attribute__((section(".isr_vector"), used)) const uintptr_t vectors[] = {
    (uintptr_t)&_estack, (uintptr_t)Reset_Handler};
