// What the test firmwares share: the CRC-32 of bytes in flash, and a line to the host over
// semihosting, after which the emulator ends.
#ifndef REPORT_H
#define REPORT_H

#include <stdint.h>

uint32_t crc32(const uint8_t* bytes, uint32_t size);
// Writes "NAME VALUE" pairs, each VALUE as eight hex digits, as one line, then ends QEMU.
__attribute__((noreturn)) void report(const char* const* names, const uint32_t* values, int count);

#endif
