// A stand-in for the audio library's WAV header, so that converted sounds build on their own:
// it declares only the descriptor that the generated C file fills.
#ifndef STM32_QK_CS43L22_H
#define STM32_QK_CS43L22_H

#include <stdint.h>

typedef struct {
  const uint8_t* table;
  uint32_t size;
} QK_WAV;

#endif
