/* The unwinder's register columns are the DWARF register numbers (i386). */
#define DWARF_REG_TO_UNWIND_COLUMN(REGNO) (REGNO)
