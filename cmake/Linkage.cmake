# Hardening and linkage of the program.
#
# Every build is position-independent (address randomisation), has the stack protector, and has
# its relocations resolved at start and then made read-only (full RELRO, BIND_NOW).
# _FORTIFY_SOURCE needs the optimiser and gets in the sanitizers' way, so only the optimised build
# types get it, not instrumented builds, and not builds whose flags already set it (a
# distribution's CPPFLAGS with the build type None).
#
# How the program is linked, outside Debug and sanitizer builds (which keep the shared runtimes
# that ASan and valgrind need):
#   default                        the C library shared, the C++ runtime linked in: a shared C++
#                                  runtime, loaded and all of it bound at start, would be most of
#                                  the work of a run (the README has the figures).
#   RECFLIP_STATIC_CXX_RUNTIME=OFF the C++ runtime shared too, as a distribution that updates it
#                                  on its own may want.
#   RECFLIP_STANDALONE=ON          static-pie: nothing to load, for copying to other machines; it
#                                  gets no security updates of the C library.
option(RECFLIP_STATIC_CXX_RUNTIME "Link the C++ runtime (libstdc++, libgcc) into the program" ON)
option(RECFLIP_STANDALONE "Link everything into the program (static-pie), to copy it to other machines" OFF)
if(RECFLIP_STANDALONE AND RECFLIP_SANITIZE)
  message(FATAL_ERROR "RECFLIP_STANDALONE cannot be combined with RECFLIP_SANITIZE")
endif()

# The Windows program: one file that imports only system libraries (no runtime DLL beside it),
# with address randomisation (64-bit, high entropy), no execution of data, the stack protector
# and the checked string functions. Every executable is linked so, the tests too, so that each
# runs under wine or on Windows as it is.
if(WIN32)
  add_compile_options(-fstack-protector-strong
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffunction-sections>
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-fdata-sections>)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  # windows.h without the user interface's headers, whose macros take common names
  # (ReplaceText, min, max).
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
  add_link_options(-fstack-protector-strong -static -static-libgcc -static-libstdc++ LINKER:--dynamicbase
                   LINKER:--high-entropy-va LINKER:--nxcompat)
  function(recflip_link_program target)
    # Stripped: the symbol table of the runtimes linked in would be most of the file.
    target_link_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:LINKER:--gc-sections>
                        $<$<CONFIG:Release,MinSizeRel>:-s>)
  endfunction()
  return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
if(NOT RECFLIP_SANITIZE AND NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

# Each function and datum in a section of its own, and the linker drops those that nothing uses:
# most of the C++ runtime that is linked in is never called. The program is smaller, and
# a run maps, relocates and binds that much less at start.
add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffunction-sections>
                    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-fdata-sections>)

# recflip_link_program(TARGET): links TARGET as the program is linked (the benchmark's floors too,
# so that each is compared with a floor that starts the same way).
function(recflip_link_program target)
  if(RECFLIP_SANITIZE)
    return()
  endif()
  target_link_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:LINKER:--gc-sections>)
  if(RECFLIP_STANDALONE)
    # -static-pie in place of the -pie (or -no-pie) that the property would add: a later -pie
    # undoes it.
    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE)
    target_compile_options(${target} PRIVATE -fPIE)
    target_link_options(${target} PRIVATE $<IF:$<CONFIG:Debug>,-pie,-static-pie>)
    # llvm-strip (14) cannot strip a static C library's program (its .rela.plt links to a symbol
    # table it will not keep), so where it would strip the package, the linker strips instead.
    if(CMAKE_STRIP MATCHES "llvm-strip")
      target_link_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)
    endif()
  else()
    # --as-needed: the C++ driver names the maths library, which the program does not use, and
    # loading it would be work at every start.
    target_link_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:LINKER:--as-needed>)
    if(RECFLIP_STATIC_CXX_RUNTIME)
      target_link_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-static-libgcc>
                          $<$<AND:$<NOT:$<CONFIG:Debug>>,$<LINK_LANGUAGE:CXX>>:-static-libstdc++>)
    endif()
  endif()
endfunction()
