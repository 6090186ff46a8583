// What the test firmwares share: a line to the host over semihosting, after which the emulator
// ends, and zlib's CRC-32 of bytes in flash.
#ifndef REPORT_H
#define REPORT_H

#include <stdint.h>

#include "zlib_crc32.h"

// Writes "NAME VALUE" pairs, each VALUE as eight hex digits, as one line, then ends QEMU.
__attribute__((noreturn)) void report(const char* const* names, const uint32_t* values, int count);

#endif
