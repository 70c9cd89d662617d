#!/usr/bin/env bash
# The conversions' file I/O, counted by strace on a 10-record list: -C:1 reads each record with
# one 96-byte positioned read, reserves the text's space with one fallocate, writes the whole
# text with one write and cuts the file to it with one ftruncate; -C:2 opens its text once,
# reads it twice, writes each record with one 96-byte positioned write, and keeps the list open
# past its close with one F_DUPFD_CLOEXEC, to put it back if the close fails. Every file opened
# takes one lock: no other call is added. Exits 77 (skipped) without strace.
# Usage: syscall_pattern_test.sh RECFLIP
set -euo pipefail
recflip=$(realpath "$1")
command -v strace >/dev/null || { echo "strace is not installed"; exit 77; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/recflip-syscalls.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

fail() { echo "FAIL: $*" >&2; exit 1; }
# trace MODE: runs the conversion under strace; the calls on the two files go to calls.txt.
trace() {
  # A sanitizer build's leak check cannot run under ptrace.
  ASAN_OPTIONS=detect_leaks=0 strace -y -qq -s 0 -e trace=openat,read,pread64,write,pwrite64,fcntl,ftruncate,fallocate -o trace.txt \
    "$recflip" -C:"$1" -D:LIST.LST -A:TEXT.ASC >/dev/null
  grep -E '</[^>]*/(LIST\.LST|TEXT\.ASC)>|"(LIST\.LST|TEXT\.ASC)"' trace.txt >calls.txt || true
}
count() { grep -cE "$1" calls.txt || true; }

head -c 960 /dev/zero | tr '\0' 'A' >LIST.LST
trace 1
[ "$(count '^pread64\(.*LIST\.LST>, *"?[^,]*, 96, [0-9]+\) = 96$')" = 10 ] ||
  fail "-C:1 did not read 10 records of 96 bytes:"$'\n'"$(cat calls.txt)"
[ "$(count '^pread64')" = 10 ] || fail "-C:1 read more than its records:"$'\n'"$(cat calls.txt)"
[ "$(count '^write\(.*TEXT\.ASC>, *"?[^,]*, 1010\) = 1010$')" = 1 ] && [ "$(count '^write')" = 1 ] ||
  fail "-C:1 did not write its text in one write:"$'\n'"$(cat calls.txt)"
[ "$(count '^fcntl\(.*LIST\.LST>, F_OFD_SETLKW, \{l_type=F_RDLCK, l_whence=SEEK_SET, l_start=0, l_len=0')" = 1 ] &&
  [ "$(count '^fcntl\(.*TEXT\.ASC>, F_OFD_SETLKW, \{l_type=F_WRLCK, l_whence=SEEK_SET, l_start=0, l_len=0')" = 1 ] &&
  [ "$(count '^fcntl')" = 2 ] || fail "-C:1 did not lock each file once:"$'\n'"$(cat calls.txt)"
[ "$(count '^fallocate\(.*TEXT\.ASC>, FALLOC_FL_KEEP_SIZE, 0, 1010\) = 0$')" = 1 ] &&
  [ "$(count '^fallocate')" = 1 ] ||
  fail "-C:1 did not reserve its text's space once:"$'\n'"$(cat calls.txt)"
[ "$(count '^ftruncate\(.*TEXT\.ASC>, 1010\) = 0$')" = 1 ] && [ "$(count '^ftruncate')" = 1 ] &&
  [ "$(count '^openat\(.*"TEXT\.ASC", O_WRONLY\|O_CREAT\|O_EXCL\|O_NOFOLLOW\|O_CLOEXEC, 0666\)')" = 1 ] ||
  fail "-C:1 did not cut its text once, at its length:"$'\n'"$(cat calls.txt)"

rm LIST.LST
trace 2
[ "$(count '^openat\(.*"TEXT\.ASC", O_RDONLY')" = 1 ] || fail "-C:2 did not open its text once:"$'\n'"$(cat calls.txt)"
[ "$(count '^pwrite64\(.*LIST\.LST>, *"?[^,]*, 96, [0-9]+\) = 96$')" = 10 ] && [ "$(count '^pwrite64')" = 10 ] ||
  fail "-C:2 did not write 10 records of 96 bytes:"$'\n'"$(cat calls.txt)"
[ "$(count '^fcntl\(.*TEXT\.ASC>, F_OFD_SETLKW, \{l_type=F_RDLCK')" = 1 ] &&
  [ "$(count '^fcntl\(.*LIST\.LST>, F_OFD_SETLKW, \{l_type=F_WRLCK')" = 1 ] &&
  [ "$(count '^fcntl\(.*LIST\.LST>, F_DUPFD_CLOEXEC')" = 1 ] && [ "$(count '^fcntl')" = 3 ] ||
  fail "-C:2 did not lock each file once and keep its list once:"$'\n'"$(cat calls.txt)"
[ "$(count '^(pread64|read)\(.*LIST\.LST')" = 0 ] || fail "-C:2 read its list file:"$'\n'"$(cat calls.txt)"
echo "the conversions' file I/O is as designed"
