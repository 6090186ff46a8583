/* An STM32F4-like memory map with a QSPI flash for large assets. */
ENTRY(Reset_Handler)
MEMORY {
  FLASH (rx)    : ORIGIN = 0x08000000, LENGTH = 1024K
  RAM (rwx)     : ORIGIN = 0x20000000, LENGTH = 128K
  EXTFLASH (r)  : ORIGIN = 0x90000000, LENGTH = 16M
}
_estack = ORIGIN(RAM) + LENGTH(RAM);
SECTIONS {
  .isr_vector : { KEEP(*(.isr_vector)) } > FLASH
  .text : { *(.text*) *(.rodata*) } > FLASH
  .ExtFlash : { KEEP(*(.ExtFlash)) } > EXTFLASH
  .data : { *(.data*) } > RAM AT > FLASH
  .bss : { *(.bss*) *(COMMON) } > RAM
}
