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

# A 386 and nothing newer; no position-independent code, stack protector, or thread-safe
# statics (DOS runs one program, on one thread); libstdc++'s headers used without its library.
set(recflip_dos_flags "-m16 -march=i386 -mregparm=3 -mpreferred-stack-boundary=2 -ffreestanding -fno-pic -fno-pie -fno-stack-protector -fno-threadsafe-statics -fno-gnu-unique -fno-isolate-erroneous-paths-dereference -ffunction-sections -fdata-sections")
set(CMAKE_C_FLAGS_INIT "${recflip_dos_flags}")
set(CMAKE_CXX_FLAGS_INIT "${recflip_dos_flags} -fno-rtti -D_GLIBCXX_EXTERN_TEMPLATE=0")
set(CMAKE_ASM_FLAGS_INIT "-m16")
# Small before fast: the code has 64 KiB.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -nostartfiles -static -no-pie")
