#!/usr/bin/env bash
# Runs every test binary under valgrind's memcheck: builds the valgrind preset (g++, Debug, no
# sanitizers, build/valgrind), then runs each *_test binary in shards side by side. The recflip
# that the end-to-end tests start, directly or in a tmux terminal, runs under memcheck too: the
# tests are pointed (RECFLIP_BINARY) at build/valgrind/recflip-memcheck, a wrapper made here.
# Other programs that a test starts outside the build tree (tmux, the shell) are not traced.
#
#   tools/valgrind.sh                 every test binary
#   tools/valgrind.sh app_test ...    only these
#
# Fails on any test failure and on any memcheck finding: an invalid read or write, a use of an
# uninitialised value, a bad free, or a definite, indirect or possible leak. valgrind's reports
# go to build/valgrind/memcheck/, one log per process; the script shows the logs that hold
# findings, and the tail of a failing shard's test output. A test binary that replaces operator
# new keeps its own (somalloc=nouserintercepts); memcheck still sees the memory it takes.
# tools/valgrind.supp lists the few reports from outside the program that are not counted.
# The package tests (shell scripts around cmake, git and dpkg) are not run here, and the property
# tests run 8 random cases each unless RECFLIP_CASES says otherwise.
# Needs valgrind (Debian package valgrind).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset valgrind >/dev/null
cmake --build --preset valgrind

out=build/valgrind
logs=$out/memcheck
rm -rf "$logs"
mkdir -p "$logs"

if [ $# -gt 0 ]; then
  binaries=()
  for name in "$@"; do binaries+=("$(find "$out" -name "$name" -type f -executable | head -n 1)"); done
else
  mapfile -t binaries < <(find "$out" -name '*_test' -type f -executable -not -path '*/CMakeFiles/*' | sort)
fi

shards=${VALGRIND_SHARDS:-$(nproc)}
wrapper=$PWD/$out/recflip-memcheck
memcheck=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full
          --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible
          --track-origins=yes --trace-children=yes --trace-children-skip="/usr/*,/bin/*,/sbin/*,$wrapper"
          --soname-synonyms=somalloc=nouserintercepts
          --suppressions="$PWD/tools/valgrind.supp" --log-file="$PWD/$logs/%p.log")
{
  echo '#!/usr/bin/env bash'
  echo '# recflip under memcheck, for the end-to-end tests (written by tools/valgrind.sh).'
  printf 'exec'
  printf ' %q' "${memcheck[@]}" "$PWD/$out/recflip"
  echo ' "$@"'
} >"$wrapper"
chmod +x "$wrapper"
export RECFLIP_BINARY=$wrapper RECFLIP_SOURCE_DIR=$PWD
# The random cases of the property tests all take the same paths through the program; memcheck
# needs a few of them, not hundreds.
export RECFLIP_CASES=${RECFLIP_CASES:-8}

start=$SECONDS
pids=()
runs=()
for binary in "${binaries[@]}"; do
  [ -x "$binary" ] || { echo "no test binary ${binary:-named}" >&2; exit 2; }
  for ((shard = 0; shard < shards; shard++)); do
    run=$logs/$(basename "$binary").$shard.out
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard "${memcheck[@]}" "$binary" >"$run" 2>&1 &
    pids+=($!)
    runs+=("$run")
  done
done

failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "FAILED: ${runs[$i]}"
    tail -n 30 "${runs[$i]}" | sed 's/^/    /'
  fi
done
# A process that went on into a program outside the build tree leaves a log without a summary.
for log in $(grep -l 'ERROR SUMMARY: [1-9]' "$logs"/*.log); do
  failed=1
  echo "memcheck finding: $log"
  sed 's/^/    /' "$log"
done

processes=$(grep -l 'ERROR SUMMARY' "$logs"/*.log | wc -l)
tests=$(cat "$logs"/*.out | grep -c '^\[       OK \]' || true)
echo "valgrind: ${#binaries[@]} test binaries, $tests tests passed, $processes processes checked," \
     "$((SECONDS - start)) s; $([ $failed = 0 ] && echo 'no finding' || echo 'FAILED')"
exit $failed
