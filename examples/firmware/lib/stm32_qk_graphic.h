// A stand-in for the graphic library's header, so that the example builds on its own: it
// declares only the picture descriptor that the generated C file fills.
#ifndef STM32_QK_GRAPHIC_H
#define STM32_QK_GRAPHIC_H

#include <stdint.h>

typedef struct {
  const uint8_t* table;
  uint32_t size;
} QK_Picture;

#endif
