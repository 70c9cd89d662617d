/* The configuration that the unwinder's sources expect from a build of GCC, for a program on
   DOS: only what they read of it. The compiler itself tells the rest (-fbuilding-libgcc). */
#define USED_FOR_TARGET
/* A failed check of the unwinder ends the run through the runtime's abort (int 21h, AH=4Ch), not
   by the trap instruction (UD2) that tsystem.h would put there and that a 386 does not have. */
extern void abort (void) __attribute__ ((__noreturn__));
#define abort abort
