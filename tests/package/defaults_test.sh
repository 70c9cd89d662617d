#!/usr/bin/env bash
# A plain configure, with no build type and no options, gets what is installed: the Release build
# type, the C++ runtime linked in, and no benchmark programs.
# Usage: defaults_test.sh CMAKE SOURCE_DIR GENERATOR
source "$(dirname "$0")/lib.sh"
cmake=$1 source=$2 generator=$3

tree="$scratch/build"
"$cmake" -S "$source" -B "$tree" -G "$generator" >"$scratch/configure.log" 2>&1 ||
  fail "a plain configure failed:"$'\n'"$(cat "$scratch/configure.log")"
for entry in CMAKE_BUILD_TYPE:STRING=Release RECFLIP_STATIC_CXX_RUNTIME:BOOL=ON RECFLIP_BENCH:BOOL=OFF \
             RECFLIP_FUZZ:BOOL=OFF; do
  grep -qx "$entry" "$tree/CMakeCache.txt" ||
    fail "the cache has no $entry: $(grep "^${entry%%:*}:" "$tree/CMakeCache.txt")"
done
bench=$("$cmake" --build "$tree" --target help | grep -E 'bench|run_each') || true
[ -z "$bench" ] || fail "a plain build has benchmark targets:"$'\n'"$bench"
