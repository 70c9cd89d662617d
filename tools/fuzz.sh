#!/usr/bin/env bash
# Fuzzes RECFLIP with libFuzzer: builds the fuzz preset (clang, AddressSanitizer +
# UndefinedBehaviorSanitizer, build/fuzz) and runs every fuzz target side by side for a bounded
# time. Each target checks properties of what it drives, not only that nothing crashes.
#
#   tools/fuzz.sh                      every target for 20 seconds
#   tools/fuzz.sh 600                  every target for 10 minutes
#   tools/fuzz.sh 120 line_reader ...  only the named targets, 2 minutes each
#
# Fails when any target finds a crash, a broken property, a sanitizer report, a leak or a hang
# (one input running over 10 s): the input is kept in build/fuzz/findings/<target>/ and the end of
# the target's log is shown; rerun it with build/fuzz/fuzz/fuzz_<target> <input>.
# The seeds in fuzz/corpus/<target>/ are only read; the inputs found to reach new code collect in
# build/fuzz/corpus/<target>/, so a later run goes on from there (delete it to start from the
# seeds alone). Full logs: build/fuzz/logs/<target>.log. For each target the script prints the
# executions and the coverage reached (cov: code edges, ft: features). fuzz/<target>.dict is
# the target's dictionary; fuzz/<target>.options holds further libFuzzer flags, one a line.
# Needs clang 14 with its libFuzzer runtime (Debian packages clang and libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true

# Without clang or its libFuzzer runtime nothing can be fuzzed: say which is missing.
command -v clang++ >/dev/null || { echo "fuzz.sh needs clang++ (Debian package clang)" >&2; exit 2; }
mkdir -p build
probe=build/.libfuzzer-probe
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' |
  clang++ -fsanitize=fuzzer -x c++ - -o "$probe" >/dev/null 2>&1 ||
  { echo "fuzz.sh needs libFuzzer's runtime for clang++ (Debian package libclang-rt-14-dev)" >&2; exit 2; }
rm -f "$probe"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=build/fuzz
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for binary in "$out"/fuzz/fuzz_*; do
    [ -x "$binary" ] && targets+=("${binary##*/fuzz_}")
  done
fi
pids=()
for target in "${targets[@]}"; do
  binary=$out/fuzz/fuzz_$target
  [ -x "$binary" ] || { echo "no fuzz target $target" >&2; exit 2; }
  mkdir -p "$out/corpus/$target" "$out/findings/$target" "$out/logs"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
           -artifact_prefix="$out/findings/$target/")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
  [ -f "fuzz/$target.options" ] && mapfile -t -O ${#options[@]} options < <(grep -v '^#' "fuzz/$target.options")
  "$binary" "${options[@]}" "$out/corpus/$target" "fuzz/corpus/$target" \
    >"$out/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$out/logs/$target.log
  if wait "${pids[$i]}"; then
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)
    printf '%-17s ok  %10s executions  %s\n' "$target" "$executions" "$coverage"
  else
    failed=1
    printf '%-17s FAILED, log %s:\n' "$target" "$log"
    tail -n 40 "$log" | sed 's/^/    /'
  fi
done
exit $failed
