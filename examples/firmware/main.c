// The smallest Cortex-M4 firmware that uses a converted picture.
#include <stdint.h>

#include "logo.h"

volatile uint32_t checksum;

int main(void) {
  for (uint32_t i = 0; i < logo.size; ++i) checksum += logo.table[i];
  for (;;) {
  }
}

extern uint32_t _estack;
void Reset_Handler(void) { main(); }

__attribute__((section(".isr_vector"), used)) void (*const vectors[])(void) = {
    (void (*)(void))&_estack, Reset_Handler};
