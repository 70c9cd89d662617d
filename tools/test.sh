#!/usr/bin/env bash
# Builds and runs every test, fast ones first:
#   1. the default build (g++ release, build/default): unit, end-to-end, terminal (tmux) and
#      package tests; then the standalone build (static-pie, build/standalone): its ELF check,
#      and the end-to-end tests run against its program;
#   2. the AddressSanitizer + UndefinedBehaviorSanitizer build (build/asan): the same tests;
#   3. the fuzz targets (clang, libFuzzer; build/fuzz), FUZZ_SECONDS (10) each, side by side.
# A step that fails does not stop the later ones. Each step's full output goes to
# build/test-logs/; the end is a summary of what ran and passed, and the exit status is 0 only
# when everything passed.
set -uo pipefail
cd "$(dirname "$0")/.."
logs=build/test-logs
mkdir -p "$logs"
rm -f "$logs"/*.log
fuzz_seconds=${FUZZ_SECONDS:-10}

summary=()
passed=0 failed=0 status=0
started=$SECONDS
note() { summary+=("$(printf '%-34s %s' "$1" "$2")"); }

# ctest_step NAME PRESET [CTEST ARGS...]: configures, builds and tests one preset; prints CTest's
# closing lines, and its failures.
ctest_step() {
  local name=$1 preset=$2 log="$logs/$1.log" begun=$SECONDS line total bad
  shift 2
  echo "== $name: build/$preset =="
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset"; } >"$log.build" 2>&1; then
    grep -E -m 10 -A 8 'error|FAILED|warning' "$log.build"
    note "$name (build/$preset)" "BUILD FAILED, see $log.build"
    failed=$((failed + 1)) status=1
    return
  fi
  ctest --preset "$preset" "$@" >"$log" 2>&1
  sed -n '/tests passed, /,$p' "$log"
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    tail -n 20 "$log"
    note "$name (build/$preset)" "CTEST FAILED TO RUN, see $log"
    failed=$((failed + 1)) status=1
    return
  fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad)) failed=$((failed + bad))
  [ "$bad" = 0 ] || status=1
  note "$name (build/$preset)" "$((total - bad)) of $total passed   $((SECONDS - begun)) s"
}

# --- 1. the release builds --------------------------------------------------------------------
ctest_step release default

echo "== standalone: build/standalone =="
begun=$SECONDS
log=$logs/standalone.log
if { cmake --preset standalone && cmake --build --preset standalone --target recflip make_samples; } \
     >"$log.build" 2>&1; then
  ctest --preset standalone -R '^package\.elf$' >"$log" 2>&1
  elf=$?
  # The default build's end-to-end tests, run against the standalone program.
  RECFLIP_BINARY=$PWD/build/standalone/recflip RECFLIP_SOURCE_DIR=$PWD \
    build/default/tests/e2e/e2e_test >>"$log" 2>&1
  e2e=$?
  e2e_count=$(sed -n 's/^\[==========\] \([0-9]*\) tests from .* ran\..*/\1/p' "$log")
  e2e_bad=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below:/\1/p' "$log")
  e2e_count=${e2e_count:-0} e2e_bad=${e2e_bad:-0}
  [ "$e2e" = 0 ] || [ "$e2e_bad" -gt 0 ] || e2e_bad=1
  [ "$elf" = 0 ] && passed=$((passed + 1)) || failed=$((failed + 1))
  passed=$((passed + e2e_count - e2e_bad)) failed=$((failed + e2e_bad))
  [ "$elf" = 0 ] && [ "$e2e" = 0 ] || status=1
  result="ELF check $([ "$elf" = 0 ] && echo passed || echo FAILED), $((e2e_count - e2e_bad)) of $e2e_count end-to-end passed"
  echo "$result"
  [ "$elf" = 0 ] && [ "$e2e" = 0 ] || grep -E 'FAIL' "$log" | head -n 20
  note "standalone (build/standalone)" "$result   $((SECONDS - begun)) s"
else
  grep -E -m 10 -A 8 'error|FAILED' "$log.build"
  note "standalone (build/standalone)" "BUILD FAILED, see $log.build"
  failed=$((failed + 1)) status=1
fi

# --- 2. the sanitizers ------------------------------------------------------------------------
ctest_step asan asan

# --- 3. bounded fuzzing -----------------------------------------------------------------------
echo "== fuzz: build/fuzz, ${fuzz_seconds} s each =="
begun=$SECONDS
if tools/fuzz.sh "$fuzz_seconds" >"$logs/fuzz.log" 2>&1; then
  ok=$(grep -c '^[a-z_]* *ok ' "$logs/fuzz.log")
  passed=$((passed + ok))
  grep '^[a-z_]* *ok ' "$logs/fuzz.log"
  note "fuzz (build/fuzz)" "$ok targets, ${fuzz_seconds} s each, no finding   $((SECONDS - begun)) s"
else
  tail -n 30 "$logs/fuzz.log"
  bad=$(grep -c 'FAILED' "$logs/fuzz.log")
  failed=$((failed + (bad > 0 ? bad : 1))) status=1
  note "fuzz (build/fuzz)" "FAILED ($(grep -m 1 -E 'FAILED|needs|no ' "$logs/fuzz.log"))"
fi

# --- summary ----------------------------------------------------------------------------------
echo
echo "== summary: $((SECONDS - started)) s; full output in $logs/ =="
printf '%s\n' "${summary[@]}"
echo "program: build/default/recflip (release), build/standalone/recflip (static-pie)"
echo "total: $passed passed, $failed failed"
exit $status
