#!/usr/bin/env bash
# The DOS program's cost against its I/O floor (FLOOR.EXE, the int 21h calls that a conversion
# must make there): a 661-record run in each direction, RUNS times in one DOSBox session with
# fixed cycles (tools/dos/dosbox.conf), against as many runs of the floor and of a program that
# only starts and ends. DOSBox with fixed cycles runs a fixed number of instructions a
# millisecond, so the sessions' times are steady; the ratio is (program - empty) / (floor - empty).
#   tools/dos_bench.sh [RUNS]     after: cmake --build --preset dos && cmake --build --preset default
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
dos=$source/build/dos
runs=${1:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dos/RECFLIP.EXE" "$dos/FLOOR.EXE" "$dos/ERRTO.EXE" "$work/"
"$source/build/default/bench/make_bench_data" list 661 "$work/DIR.LST"
"$source/build/default/bench/make_bench_data" text 661 "$work/DIR.ASC"

# session NAME COMMAND: the seconds that RUNS runs of COMMAND take in one DOSBox.
session() {
  { printf '@ECHO OFF\r\n'
    for ((i = 0; i < runs; i++)); do printf '%s > NUL\r\n' "$2"; done; } >"$work/RUN.BAT"
  local begun end
  begun=$(date +%s.%N)
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 dosbox -conf "$source/tools/dos/dosbox.conf" \
    -c "mount c \"$work\"" -c "c:" -c "CALL RUN.BAT" -c exit >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$begun" -v b="$end" 'BEGIN { print b - a }'
}

empty=$(session empty 'ERRTO.EXE')
for mode in 1 2; do
  if [ "$mode" = 1 ]; then args='-D:DIR.LST -A:OUT.ASC' floor='FLOOR.EXE 1 DIR.LST OUT.ASC'
  else args='-D:NEW.LST -A:DIR.ASC' floor='FLOOR.EXE 2 DIR.ASC NEW.LST'; fi
  program=$(session recflip "RECFLIP.EXE -C:$mode $args")
  rm -f "$work/NEW.LST"
  base=$(session floor "$floor")
  rm -f "$work/NEW.LST"
  printf -- '-C:%s, %d runs: RECFLIP.EXE %.2f s, floor %.2f s, empty %.2f s: %.2f x the floor\n' \
    "$mode" "$runs" "$program" "$base" "$empty" "$(awk -v p="$program" -v f="$base" -v e="$empty" 'BEGIN { print (p - e) / (f - e) }')"
done
