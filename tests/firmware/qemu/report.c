// Start-up and the report over semihosting, for every test firmware.
#include "report.h"

int main(void);

// Semihosting: r0 the operation, r1 its parameter, then the debugger's breakpoint 0xAB.
static uint32_t semihost(uint32_t operation, const void* parameter) {
  register uint32_t r0 __asm__("r0") = operation;
  register const void* r1 __asm__("r1") = parameter;
  __asm__ volatile("bkpt 0xAB" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

void report(const char* const* names, const uint32_t* values, int count) {
  static char line[256];
  int at = 0;
  for (int v = 0; v < count && at < 200; ++v) {
    if (v > 0) line[at++] = ' ';
    for (const char* c = names[v]; *c != '\0' && at < 200; ++c) line[at++] = *c;
    line[at++] = ' ';
    for (int i = 0; i < 8; ++i) line[at++] = "0123456789abcdef"[(values[v] >> (28 - 4 * i)) & 15];
  }
  line[at++] = '\n';
  line[at] = '\0';
  semihost(0x04, line);  // SYS_WRITE0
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
