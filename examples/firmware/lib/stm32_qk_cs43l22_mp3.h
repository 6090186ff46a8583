// A stand-in for the audio library's MP3 header, so that converted sounds build on their own:
// it declares only the descriptor that the generated C file fills.
#ifndef STM32_QK_CS43L22_MP3_H
#define STM32_QK_CS43L22_MP3_H

#include <stdint.h>

typedef struct {
  const uint8_t* table;
  uint32_t size;
} QK_MP3;

#endif
