/* No machine-specific target macros beyond tm.h. */
