#!/usr/bin/env bash
# A distribution's build: configured in a scratch tree with dpkg-buildflags' CFLAGS, CXXFLAGS,
# CPPFLAGS and LDFLAGS (CPPFLAGS joined to the compiler flags, as Debian's CMake builds do) and
# the build type None, everything builds, tests included, without one warning; the flags reach
# every compile and -Werror is not forced on. Exits 77 (skipped) without dpkg-buildflags.
# Usage: distribution_flags_test.sh CMAKE SOURCE_DIR C_COMPILER CXX_COMPILER
source "$(dirname "$0")/lib.sh"
cmake=$1 source=$2 cc=$3 cxx=$4
command -v dpkg-buildflags >/dev/null || { echo "dpkg-buildflags is not installed"; exit 77; }

flags() { dpkg-buildflags --get "$1"; }
tree="$scratch/build"
CFLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  LDFLAGS="$(flags LDFLAGS)" "$cmake" -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >"$scratch/configure.log" 2>&1 ||
  fail "configuring with dpkg-buildflags failed:"$'\n'"$(cat "$scratch/configure.log")"
# Niced: the other tests, the terminal tests above all, run beside it and keep their pace.
nice -n 15 "$cmake" --build "$tree" >"$scratch/build.log" 2>&1 ||
  fail "building with dpkg-buildflags failed:"$'\n'"$(grep -B2 -A12 -m3 'error\|FAILED' "$scratch/build.log")"
if grep -q 'warning:' "$scratch/build.log"; then
  fail "warnings with dpkg-buildflags:"$'\n'"$(grep -A6 'warning:' "$scratch/build.log" | head -n 60)"
fi

commands="$tree/compile_commands.json"
compiles=$(grep -c '"command":' "$commands") || true
[ "$compiles" -gt 20 ] || fail "only $compiles compile commands in $commands"
for flag in -fstack-protector-strong -D_FORTIFY_SOURCE=2 -Werror=format-security; do
  missing=$(grep '"command":' "$commands" | grep -cv -- " $flag ") || true
  [ "$missing" = 0 ] || fail "$missing compiles without $flag"
done
! grep '"command":' "$commands" | grep -q -- '-Werror ' || fail "-Werror forced on a distribution's build"
[ -x "$tree/recflip" ] || fail "no program built"
echo "$compiles sources built with dpkg-buildflags, no warning"
