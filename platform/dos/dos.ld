/* RECFLIP.EXE: an MZ header without relocations, one code segment (at most 64 KiB), then one
   segment for data, bss, heap and stack (64 KiB), addressed as DS = SS = ES. Both segments begin
   at offset 0 of their own, so the sections overlap as addresses (--no-check-sections). */
OUTPUT_FORMAT(binary)
ENTRY(_start)

__stack_size = 0x2000;
__data_segment_size = 0x10000;

/* The names that the compiler and libstdc++ call, given to the program's own helpers. */
memcpy = RuntimeCopy;
memmove = RuntimeMove;
memset = RuntimeFill;
memcmp = RuntimeCompare;
memchr = RuntimeFindByte;
strlen = RuntimeLength;
strcmp = RuntimeCompareTexts;
strchr = RuntimeFindCharacter;
__udivdi3 = RuntimeQuotientUnsigned;
__umoddi3 = RuntimeRemainderUnsigned;
__divdi3 = RuntimeQuotientSigned;
__moddi3 = RuntimeRemainderSigned;
__divmoddi4 = RuntimeDivideSigned;
__udivmoddi4 = RuntimeDivideUnsigned;
malloc = RuntimeHeapTake;
free = RuntimeHeapGive;

SECTIONS
{
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)                                   /* "MZ" */
    SHORT(__file_size % 512)                        /* bytes in the last page */
    SHORT((__file_size + 511) / 512)                /* pages */
    SHORT(0)                                        /* relocations */
    SHORT(2)                                        /* header paragraphs */
    SHORT((__data_segment_size - __data_file_size) / 16) /* paragraphs beyond the file */
    SHORT(0xFFFF)
    SHORT(__code_paragraphs)                        /* SS, from the load segment */
    SHORT(__stack_top)                              /* SP */
    SHORT(0)                                        /* checksum */
    SHORT(_start)                                   /* IP */
    SHORT(0)                                        /* CS */
    SHORT(0x1C)                                     /* the (empty) relocation table */
    SHORT(0)                                        /* overlay */
    . = 32;
  }

  .text 0 : AT(32)
  {
    KEEP(*(.start))
    *(.text .text.*)
    . = ALIGN(16);
  }
  __code_size = SIZEOF(.text);
  __code_paragraphs = __code_size / 16;

  /* Nothing at offset 0 of the data segment: no object's address is a null pointer. */
  .data 0 : AT(32 + __code_size)
  {
    LONG(0) LONG(0) LONG(0) LONG(0)
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    *(.data .data.*)
    . = ALIGN(16);
  }
  __data_file_size = SIZEOF(.data);
  __file_size = 32 + __code_size + __data_file_size;

  .bss (NOLOAD) : AT(__file_size)
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    __bss_end = .;
  }
  __stack_top = __data_segment_size - 4;
  __stack_bottom = __data_segment_size - __stack_size;
  __heap_size = __stack_bottom - __bss_end;
  ASSERT(__code_size <= 0x10000, "the code is over 64 KiB")
  ASSERT(__bss_end + 0x1000 <= __stack_bottom, "data and bss leave less than 4 KiB of heap")

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame) *(.eh_frame_hdr) }
}
