#!/usr/bin/env bash
# The DOS program's limits, from its link map and its code: one code segment of at most 64 KiB,
# data + bss + the least heap + the stack in the other 64 KiB, and no instruction that a 386
# (without a 387) does not have.
#   exe_checks.sh build/dos/RECFLIP.EXE
set -uo pipefail
exe=$1
map=${exe%.EXE}.MAP
status=0

symbol() { awk -v name="$1" '$2 == name && $3 == "=" { print $1; exit }' "$map"; }
code=$(symbol __code_size)
bss_end=$(symbol __bss_end)
stack=$(symbol __stack_size)
segment=$(symbol __data_segment_size)
if [ -z "$code" ] || [ -z "$bss_end" ] || [ -z "$stack" ] || [ -z "$segment" ]; then
  echo "FAILED: $map does not give the segments' sizes"
  exit 1
fi
code=$((code)) bss_end=$((bss_end)) stack=$((stack)) segment=$((segment))
heap=$((segment - stack - bss_end))
printf 'code %d of 65536 bytes; data and bss %d, heap %d, stack %d: %d of 65536\n' \
  "$code" "$bss_end" "$heap" "$stack" "$((bss_end + heap + stack))"
if [ "$code" -gt 65536 ]; then echo "FAILED: the code is over 64 KiB"; status=1; fi
if [ "$segment" -ne 65536 ] || [ "$((bss_end + stack + 4096))" -gt 65536 ]; then
  echo "FAILED: data, bss, 4 KiB of heap and the stack do not fit in 64 KiB"
  status=1
fi

# The code segment lies after the 32-byte MZ header. Mnemonics of the 486 and later (and of the
# 387: the program does no floating point) are refused.
newer='^(bswap|cmpxchg.*|xadd.*|invd|wbinvd|invlpg|cpuid|rdtsc.*|rdmsr|wrmsr|rsm|rdpmc|cmov.*|ud2|sysenter|sysexit|syscall|sysret|f[a-z0-9]*|emms|movd|movq|pause|prefetch.*|.*mm.*)$'
found=$(objdump -D -b binary -mi386 -Maddr16,data16 --start-address=0x20 \
          --stop-address=$((0x20 + code)) "$exe" |
        awk -F'\t' 'NF >= 3 { split($3, m, " "); print m[1] }' | grep -E "$newer" | sort | uniq -c)
if [ -n "$found" ]; then
  echo "FAILED: instructions newer than the 386's:"
  echo "$found"
  status=1
else
  echo "no instruction newer than the 386's"
fi
exit $status
