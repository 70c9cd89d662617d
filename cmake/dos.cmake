# The DOS program: real-mode code from the host's g++ (-m16: 32-bit code with 16-bit defaults),
# freestanding, linked by the host's ld into a small-model MZ executable (platform/dos/dos.ld).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(RECFLIP_DOS ON)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
# No C library to link a test program against while CMake checks the compiler.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# A 386 and nothing newer. Small code: arguments in registers (-mregparm=3, the start-up's calls
# too), the stack aligned to 4 bytes, no unwind tables. No position-independent code, stack
# protector or thread-safe statics (DOS runs one program, on one thread). -fno-gnu-unique: ld
# resolves the 16-bit relocations of an inline variable's dropped duplicates to 0. No trap
# instruction (UD2, a 686's) where the compiler proves a null pointer. libstdc++'s headers are
# used without its library.
set(recflip_dos_flags "-m16 -march=i386 -mregparm=3 -mpreferred-stack-boundary=2 -ffreestanding -fno-pic -fno-pie -fno-stack-protector -fno-threadsafe-statics -fno-asynchronous-unwind-tables -fno-gnu-unique -fno-isolate-erroneous-paths-dereference -ffunction-sections -fdata-sections")
set(CMAKE_C_FLAGS_INIT "${recflip_dos_flags}")
set(CMAKE_CXX_FLAGS_INIT "${recflip_dos_flags} -fno-rtti -fno-exceptions -D_GLIBCXX_EXTERN_TEMPLATE=0")
# Without exceptions: the runtime that unwinding needs (13 KiB of code, and 20 KiB of frame
# tables in the data segment) does not fit beside the program. Every end of a run is carried out
# where it is raised (failure/program_end.h).
set(RECFLIP_EXCEPTIONS OFF CACHE BOOL "Build with C++ exceptions: the ends of a run are thrown")
set(CMAKE_ASM_FLAGS_INIT "-m16")
# Small before fast: the code has 64 KiB.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -nostartfiles -static -no-pie")
