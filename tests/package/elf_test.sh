#!/usr/bin/env bash
# The program is hardened as a distribution expects: a position-independent executable (ELF type
# DYN) with full RELRO (GNU_RELRO and BIND_NOW), the stack protector and _FORTIFY_SOURCE, and
# linked as its build says: "shared" loads the C library and nothing of the C++ runtime,
# "shared-cxx" loads both, "static" (static-pie) loads nothing at all.
# Usage: elf_test.sh PROGRAM shared|shared-cxx|static COMPILE_COMMANDS_JSON
source "$(dirname "$0")/lib.sh"
program=$1 linkage=$2 commands=$3

readelf -hW "$program" >"$scratch/header" || fail "readelf cannot read $program"
grep -Eq '^ *Type: +DYN ' "$scratch/header" || fail "not position-independent: $(grep Type: "$scratch/header")"
readelf -lW "$program" >"$scratch/segments"
grep -q '^ *GNU_RELRO ' "$scratch/segments" || fail "no GNU_RELRO segment"
readelf -dW "$program" >"$scratch/dynamic"
grep -Eq '\(FLAGS\) +BIND_NOW|\(FLAGS_1\) +Flags:.* NOW' "$scratch/dynamic" ||
  fail "relocations are not bound at start (no BIND_NOW):"$'\n'"$(cat "$scratch/dynamic")"

needed=$(sed -n 's/.*(NEEDED) *Shared library: \[\(.*\)\]/\1/p' "$scratch/dynamic" | LC_ALL=C sort | paste -sd' ')
case $linkage in
  shared | shared-cxx)
    grep -q '^ *INTERP ' "$scratch/segments" || fail "no program interpreter in a shared C library build"
    [[ " $needed " == *" libc.so.6 "* ]] || fail "does not load the C library: $needed"
    if [ "$linkage" = shared ]; then
      [[ "$needed" != *libstdc++* && "$needed" != *libgcc_s* ]] || fail "loads the C++ runtime: $needed"
    else
      [[ " $needed " == *" libstdc++.so.6 "* ]] || fail "does not load the shared C++ runtime: $needed"
    fi
    ;;
  static)
    ! grep -q '^ *INTERP ' "$scratch/segments" || fail "a standalone program with a program interpreter"
    [ -z "$needed" ] || fail "a standalone program that loads $needed"
    ;;
  *) fail "unknown linkage $linkage" ;;
esac

# The stack protector shows as calls of __stack_chk_fail, where the program keeps symbols (a
# standalone clang build is stripped as it is linked).
readelf -SW "$program" >"$scratch/sections"
readelf -sW "$program" >"$scratch/symbols"
if [ "$linkage" != static ] || grep -q ' \.symtab ' "$scratch/sections"; then
  grep -q ' __stack_chk_fail' "$scratch/symbols" || fail "no function calls __stack_chk_fail"
fi
# _FORTIFY_SOURCE leaves no mark on this program (none of its calls has a buffer whose size the
# compiler knows), so the compile commands must show it for every source of the program.
[ -f "$commands" ] || fail "no $commands"
unfortified=$(grep '"command":' "$commands" | grep -E 'recflip(_core)?\.dir/' | grep -cv -- '-D_FORTIFY_SOURCE=[23]') || true
[ "$unfortified" = 0 ] || fail "$unfortified sources of the program compiled without _FORTIFY_SOURCE"

# hardening-check (devscripts) reads the dynamic symbols, which a static-pie program has none of.
# Its fortify check is left out for the reason above, and so is control-flow protection, which
# this build does not ask for.
if [ "$linkage" != static ] && command -v hardening-check >/dev/null; then
  hardening-check --nofortify --nocfprotection "$program" >"$scratch/hardening" 2>&1 ||
    fail "hardening-check:"$'\n'"$(cat "$scratch/hardening")"
fi
echo "$program: PIE, full RELRO, $linkage C library${needed:+ ($needed)}"
