#!/usr/bin/env bash
# Measures recflip side by side with its baselines and prints one table for each of its two
# Linux builds, and for the Windows build under wine where mingw-w64 and wine are installed, then
# a row for each build.
#
#   tools/bench.sh                    full run (two to five minutes, and one and a half for Windows)
#   BENCH_BUILDS=standalone tools/bench.sh   one build only: default, standalone or windows
#   ROUNDS=5 RUNS=10 tools/bench.sh   quicker, noisier
#   RECFLIP=other/recflip tools/bench.sh, BENCH_CPU=3 or none: another program (with the floors
#   of the one build named), another processor
#
# The two builds are the presets default (the C library shared) and standalone (static-pie); the
# floors of each are built in its tree and linked as its program is, so that each build is held
# to its targets against floors that start as it does. For each, the script writes its own data
# (1, 10, 100 and 661 records) into a scratch directory on tmpfs, and measures with public tools
# only: hyperfine (times), /usr/bin/time -v (peak memory), strace -f -c (system calls), script
# (what reaches a terminal), callgrind (instructions) and Google Benchmark (in-process costs). Times are medians: each round is one hyperfine call over every
# command of a group, and each figure is the median over the rounds of the round's medians;
# a ratio is the median over the rounds of the ratio within a round, so that drift of this
# shared machine between rounds cancels out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${ROUNDS:-11}
runs=${RUNS:-20}

# Each build is measured by a run of this script of its own; the rows come last.
# The Windows build joins them where mingw-w64 and wine are installed.
windows_tools() { command -v x86_64-w64-mingw32-gcc-posix >/dev/null && command -v wine >/dev/null; }
builds=${BENCH_BUILDS:-default standalone$(windows_tools && echo ' windows')}
if [ "$builds" != default ] && [ "$builds" != standalone ] && [ "$builds" != windows ]; then
  rows=$(mktemp)
  trap 'rm -f "$rows"' EXIT
  for one in $builds; do
    BENCH_BUILDS=$one BENCH_ROW="$rows" bash "$root/tools/bench.sh"
    echo
  done
  echo "The builds (each against its own floors)"
  echo "(size stripped; a whole 1-record run; 661-record runs against the floors; the instructions"
  echo "of an error run against those of a 1-record run; the targets met)"
  printf '%-40s %4s %8s %8s %8s %8s %8s\n' build KiB "1 rec ms" "-C:1 x" "-C:2 x" "error x" targets
  cat "$rows"
  ! grep -q FAIL "$rows"
  exit
fi

# --- the Windows build, under wine ------------------------------------------------------------
# recflip.exe beside a C floor cross-built and linked alike that makes the same Windows calls
# (bench/io_floor_windows.c: one read or write a record), both started by wine, 661 records,
# standard output to /dev/null. Times under wine say nothing about Windows; only the ratio does,
# since both pay the same start of wine.
if [ "$builds" = windows ]; then
  windows_tools || {
    echo "bench.sh: the Windows build needs mingw-w64 and wine" \
      "(apt-get install g++-mingw-w64-x86-64-posix wine wine64)" >&2
    exit 1
  }
  work=$(mktemp -d "${BENCH_DIR:-/dev/shm}/recflip-bench.XXXXXX")
  # shellcheck source=tools/wine_env.sh
  source "$root/tools/wine_env.sh"
  wine_env_begin
  trap 'wine_env_end; rm -rf "$work"' EXIT
  cmake --preset windows -DRECFLIP_BENCH=ON >/dev/null
  cmake --build --preset windows --target recflip bench_io_floor_windows >/dev/null
  cp "$root/build/windows/recflip.exe" "$root/build/windows/bench/bench_io_floor_windows.exe" "$work/"
  x86_64-w64-mingw32-strip -o "$work/stripped.exe" "$work/recflip.exe"
  size_kib=$(( $(stat -c %s "$work/stripped.exe") / 1024 ))
  for tool in make_bench_data run_each; do cc -O2 -o "$work/$tool" "$root/bench/$tool.c"; done
  cd "$work"
  for n in 1 661; do ./make_bench_data list "$n" "BASE$n.LST"; ./make_bench_data text "$n" "TEXT$n.ASC"; done
  cpu=${BENCH_CPU:-$(( $(nproc) - 1 ))}
  timed() { if [ "$cpu" = none ]; then setsid -w "$@"; else taskset -c "$cpu" setsid -w "$@"; fi; }
  # Each run converts a list of its own, so that no copy comes between the runs.
  batch=${WINDOWS_BATCH:-60}
  for i in $(seq -f %05g "$batch"); do
    for who in R F; do cp BASE661.LST "$who$i.LST"; cp BASE661.LST "$who$i.OLD"; done
  done
  # Every command must work first: recflip -C:1 gives the generator's text, each -C:2 leaves
  # twice the records.
  wine=$(command -v wine)  # run_each takes a path
  c1=("$wine" recflip.exe -C:1 -D:R#####.LST -A:R#####.ASC)
  floor1=("$wine" bench_io_floor_windows.exe 1 F#####.LST F#####.ASC)
  c2=("$wine" recflip.exe -C:2 -D:R#####.OLD -A:TEXT661.ASC)
  floor2=("$wine" bench_io_floor_windows.exe 2 TEXT661.ASC F#####.OLD)
  ./run_each 1 1 "${c1[@]}" -- "${floor1[@]}" 2>/dev/null >/dev/null &&
    ./run_each 1 1 "${c2[@]}" -- "${floor2[@]}" 2>/dev/null >/dev/null ||
    { echo "bench.sh: a Windows run failed" >&2; exit 1; }
  cmp -s R00001.ASC TEXT661.ASC || { echo "bench.sh: recflip.exe -C:1 wrote another text" >&2; exit 1; }
  for f in R00001.OLD F00001.OLD; do
    [ "$(stat -c %s $f)" = $(( 2 * 661 * 96 )) ] || { echo "bench.sh: a -C:2 under wine left a wrong size" >&2; exit 1; }
  done
  # Rounds of the batch, recflip.exe and its floor by turns (run_each), so that both meet the
  # same load of this shared machine from one run to the next; each line of windows.txt is
  # "MODE RECFLIP_SECONDS FLOOR_SECONDS". A figure is the median over the rounds.
  for r in $(seq "${WINDOWS_ROUNDS:-3}"); do
    for i in $(seq -f %05g "$batch"); do cp BASE661.LST "R$i.OLD"; cp BASE661.LST "F$i.OLD"; done
    for mode in 1 2; do
      c=c$mode[@] floor=floor$mode[@]
      printf '%s ' "$mode" >>windows.txt
      timed ./run_each 1 "$batch" "${!c}" -- "${!floor}" 2>>windows.txt >/dev/null ||
        { echo "bench.sh: a batch under wine failed" >&2; exit 1; }
    done
  done
  read -r f1 t1 r1 f2 t2 r2 < <(awk -v n="$batch" '
    function median(list,   a, k, i, j, t) {
      k = split(list, a, " ")
      for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j-1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
      return k % 2 ? a[(k+1)/2] : (a[k/2] + a[k/2+1]) / 2
    }
    { t[$1] = t[$1] " " $2; f[$1] = f[$1] " " $3; q[$1] = q[$1] " " $2 / $3 }
    END { for (m = 1; m <= 2; m++) printf "%.2f %.2f %.3f ", median(f[m]) * 1000 / n, median(t[m]) * 1000 / n, median(q[m]); print "" }
  ' windows.txt)
  echo "RECFLIP benchmark, Windows build under wine ($size_kib KiB stripped), floor cross-built alike"
  echo "$(date -u +%Y-%m-%d\ %H:%M) UTC, $(nproc) cores (timed on: $cpu), ${WINDOWS_ROUNDS:-3} rounds of $batch runs each, by turns"
  echo
  echo "Whole runs under wine, 661 records, standard output to /dev/null (ms a run)"
  printf '%-40s %10s %8s\n' command "median ms" "x floor"
  printf '%-40s %10s %8s\n' "-C:1 I/O floor (C, Windows calls)" "$f1" - "recflip.exe -C:1" "$t1" "$r1" \
    "-C:2 I/O floor (C, Windows calls)" "$f2" - "recflip.exe -C:2" "$t2" "$r2"
  echo
  echo "Targets"
  targets=0 passed=0
  for kind in 1 2; do
    ratio=r$kind
    targets=$((targets + 1))
    if awk "BEGIN { exit !(${!ratio} <= 1.15) }"; then
      echo "  pass  -C:$kind under wine at most 1.15 x its I/O floor (${!ratio})"; passed=$((passed + 1))
    else
      echo "  FAIL  -C:$kind under wine at most 1.15 x its I/O floor (${!ratio})"
    fi
  done
  if [ -n "${BENCH_ROW:-}" ]; then
    printf '%-40s %4s %8s %8s %8s %8s %8s\n' "Windows build under wine: static" "$size_kib" "-" "$r1" "$r2" "-" \
      "$passed/$targets$([ "$passed" = "$targets" ] || echo ' FAIL')" >>"$BENCH_ROW"
  fi
  [ "$passed" = "$targets" ]
  exit
fi

# --- tools --------------------------------------------------------------------------------
need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v strace >/dev/null || need+=(strace)
[ -x /usr/bin/time ] || need+=(time)
command -v script >/dev/null || need+=(bsdutils)
command -v valgrind >/dev/null || need+=(valgrind)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
if [ ${#need[@]} -gt 0 ]; then
  echo "bench.sh needs these packages: ${need[*]} (apt-get install ${need[*]})" >&2
  exit 1
fi

# --- build --------------------------------------------------------------------------------
cmake --preset "$builds" -DRECFLIP_BENCH=ON >/dev/null
cmake --build --preset "$builds" --target recflip bench_start_exit bench_io_floor_list_to_ascii \
  bench_io_floor_ascii_to_list make_bench_data run_each $([ -f bench/recflip_bench.cpp ] && echo recflip_bench) >/dev/null
build=$root/build/$builds
case $builds in
  default) linkage="default build: PIE, the C library shared" ;;
  standalone) linkage="standalone build: static-pie" ;;
esac
recflip=${RECFLIP:-$build/recflip}  # RECFLIP=other/build/recflip measures another build

# Everything runs from one scratch directory with short upper-case names, so that no name needs
# a directory scan and every command reads and writes the same file system.
work=$(mktemp -d "${BENCH_DIR:-/dev/shm}/recflip-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$recflip" "$work/recflip"
strip -o "$work/recflip.stripped" "$recflip"  # the size as installed
size_kib=$(( $(stat -c %s "$work/recflip.stripped") / 1024 ))
cp "$build/bench/bench_start_exit" "$build/bench/bench_io_floor_list_to_ascii" \
  "$build/bench/bench_io_floor_ascii_to_list" "$build/bench/run_each" "$work/"
cp /usr/bin/cp "$work/cp"
cd "$work"
for n in 1 10 100 661; do
  "$build/bench/make_bench_data" list "$n" "BASE$n.LST"
  "$build/bench/make_bench_data" text "$n" "TEXT$n.ASC"
done
"$build/bench/make_bench_data" line 32766 LONG.ASC
: >EMPTY.LST
# A 4,000-byte name: directories of 195 capitals, then the file. Both names of the run are this
# long, so its progress line (about 8,000 bytes) also scrolls the screen many times over.
deep=""
while [ $(( ${#deep} + 196 + 9 )) -le 4000 ]; do deep+=$(printf 'D%.0s' $(seq 195))/; done
pad=$(( 4000 - ${#deep} - 9 ))
[ "$pad" -gt 0 ] && deep+=$(printf 'E%.0s' $(seq "$pad"))/
mkdir -p "$deep"
cp BASE1.LST "${deep}LIST.LST"
longlist=${deep}LIST.LST
longascii=${deep}LIST.ASC
# Names of about 1,000 and 4,000 bytes made of one-letter directories: a cost per directory
# that grew with the path before it would show as 16 times the extra cost for 4 times the name.
for size in 1000 4000; do
  many=$(printf 'A/%.0s' $(seq $(( (size - 8) / 2 ))))
  mkdir -p "$many"
  cp BASE1.LST "${many}LIST.LST"
  declare "many$size=$many"
done
# A directory of 10,000 lists of 10 records, named in lower case as users name their files:
# a first conversion there must list it once, to learn that no case of its new name is taken.
mkdir big
"$build/bench/make_bench_data" list 10 ONE.LST
cp ONE.LST MANY.LST
for i in $(seq 14); do cat MANY.LST MANY.LST >TWICE.LST; mv TWICE.LST MANY.LST; done
head -c $(( $(stat -c %s ONE.LST) * 10000 )) MANY.LST |
  split -b "$(stat -c %s ONE.LST)" -a 5 --numeric-suffixes=1 --additional-suffix=.lst - big/l
rm ONE.LST MANY.LST
# The same list through a lower-case absolute path of 6 components and through a relative name,
# both typed as they are spelt on disk (the scratch directory's own name holds capitals).
lower=""
while [ $(( $(printf '%s' "$work" | tr -cd / | wc -c) + $(printf '%s' "$lower" | tr -cd / | wc -c) )) -lt 5 ]; do
  lower+="lower$(printf '%s' "$lower" | tr -cd / | wc -c)/"
done
mkdir -p "$lower"
: >"${lower}work.asc"

# Every measured run is in a session of its own, with no controlling terminal: with standard
# output redirected, recflip would otherwise draw its screen on the terminal of whoever runs
# this, and its runs would depend on that terminal.
# Timed runs stay on one processor (BENCH_CPU, the last one unless set; "none" lets them move),
# so that a move between processors in the middle of a round does not land on one command only.
cpu=${BENCH_CPU:-$(( $(nproc) - 1 ))}
detached() { setsid -w "$@"; }
timed() { if [ "$cpu" = none ]; then setsid -w "$@"; else taskset -c "$cpu" setsid -w "$@"; fi; }

# --- the commands ---------------------------------------------------------------------------
# name | file the run starts from (copied to WORK.LST before every run, for every command) | command
declare -A label prepare command
add() { label[$1]=$2; prepare[$1]="cp $3 WORK.LST"; command[$1]=$4; }
add start "start and exit (C, linked alike)" BASE661.LST "./bench_start_exit"
add cp "cp of the list file" BASE661.LST "./cp WORK.LST COPY.LST"
for n in 1 10 100 661; do
  add "floor1@$n" "-C:1 I/O floor (C, linked alike)" "BASE$n.LST" "./bench_io_floor_list_to_ascii WORK.LST WORK.ASC"
  add "c1@$n" "recflip -C:1" "BASE$n.LST" "./recflip -C:1 -D:WORK.LST -A:WORK.ASC"
  add "floor2@$n" "-C:2 I/O floor (C, linked alike)" "BASE$n.LST" "./bench_io_floor_ascii_to_list TEXT$n.ASC WORK.LST"
  add "c2@$n" "recflip -C:2" "BASE$n.LST" "./recflip -C:2 -D:WORK.LST -A:TEXT$n.ASC"
done
add line "recflip -C:2, one line of 32,766 characters" BASE1.LST "./recflip -C:2 -D:WORK.LST -A:LONG.ASC"
add error "recflip -C:1, error 9 (an empty list)" EMPTY.LST "./recflip -C:1 -D:WORK.LST -A:WORK.ASC"
add name "recflip -C:1, both names 4,000 bytes" BASE1.LST "./recflip -C:1 -D:$longlist -A:$longascii"
for size in 1000 4000; do
  many=many$size
  many=${!many}
  add "many$size" "recflip -C:1, names of $(( ${#many} + 8 )) bytes, $(( ${#many} / 2 )) directories" \
    BASE1.LST "./recflip -C:1 -D:${many}LIST.LST -A:${many}LIST.ASC"
done

add lower6 "recflip -C:1, 661 records, a lower-case absolute path of 6 components" BASE661.LST \
  "./recflip -c:1 -d:$work/${lower}work.lst -a:$work/${lower}work.asc"
add relative6 "the same through a relative name" BASE661.LST "./recflip -c:1 -d:${lower}work.lst -a:${lower}work.asc"
prepare[lower6]="cp BASE661.LST ${lower}work.lst"
prepare[relative6]=${prepare[lower6]}
add first "recflip -C:1, one first conversion in big/" BASE1.LST \
  "./recflip -c:1 -d:big/l00001.lst -a:big/l00001.asc"
prepare[first]="find big \\( -iname '*.asc' -o -name '*.txt' \\) -delete"

# Every command must work before it is timed: -C:1 must give the generator's text byte for
# byte, and -C:2 must leave exactly E + N records.
check() {
  eval "${prepare[$1]}"
  detached ${command[$1]} >/dev/null || { echo "bench.sh: '${command[$1]}' failed" >&2; exit 1; }
}
for n in 1 661; do
  check "c1@$n"; cmp -s WORK.ASC "TEXT$n.ASC" || { echo "bench.sh: -C:1 output differs" >&2; exit 1; }
  check "floor2@$n"; check "c2@$n"
  [ "$(stat -c %s WORK.LST)" = $(( 2 * n * 96 )) ] || { echo "bench.sh: -C:2 size wrong" >&2; exit 1; }
done
for name in start cp floor1@661 floor2@661 line name many1000 many4000 lower6 relative6; do check "$name"; done
cmp -s "${lower}work.asc" TEXT661.ASC || { echo "bench.sh: the lower-case path's output differs" >&2; exit 1; }
check first; cmp -s big/L00001.ASC TEXT10.ASC || { echo "bench.sh: a first conversion in big/ differs" >&2; exit 1; }
eval "${prepare[error]}"
status=0; detached ${command[error]} >error.out 2>error.err || status=$?
[ "$status" = 255 ] && grep -q '^Subscript out of range in module RECFLIP ' error.out &&
  grep -qx 'recflip: WORK.LST: error 9, Subscript out of range' error.err ||
  { echo "bench.sh: the error run did not end with error 9 (status $status)" >&2; exit 1; }

# --- times ------------------------------------------------------------------------------------
# time_group GROUP NAME...: ROUNDS hyperfine calls, one CSV each, as GROUP.ROUND.csv. Every
# other round runs the commands in reverse order, so that none always runs first or last.
time_group() {
  local group=$1 r i args names ignore=()
  shift
  [ "$group" = error ] && ignore=(-i)  # its status 255 is checked above
  names=("$@")
  for r in $(seq "$rounds"); do
    args=()
    for i in "${!names[@]}"; do
      name=${names[i]}
      [ $((r % 2)) = 0 ] && name=${names[${#names[@]} - 1 - i]}
      args+=(--prepare "${prepare[$name]}" -n "$name" "${command[$name]}")
    done
    timed hyperfine -N "${ignore[@]}" --style none --warmup 5 --runs "$runs" --export-csv "$group.$r.csv" "${args[@]}" \
      >/dev/null 2>&1 || { echo "bench.sh: hyperfine failed in group $group" >&2; exit 1; }
  done
}
time_group main start cp floor1@661 c1@661 floor2@661 c2@661
time_group growth floor1@1 c1@1 floor2@1 c2@1 floor1@10 c1@10 floor2@10 c2@10 \
  floor1@100 c1@100 floor2@100 c2@100
time_group quadratic c1@1 c2@1 line name many1000 many4000
time_group error c1@1 error
time_group names relative6 lower6
# The batches: 2,000 first conversions in big/, one process each, and the floor's 2,000 runs,
# by turns (run_each), so that both meet the same load from one millisecond to the next. The
# floor's targets are named apart, so that recflip never finds one. BATCH_ROUNDS rounds; each
# line of batch.txt is "RECFLIP_SECONDS FLOOR_SECONDS".
for r in $(seq "${BATCH_ROUNDS:-3}"); do
  eval "${prepare[first]}"
  timed ./run_each 1 2000 ./recflip -c:1 -d:big/l#####.lst -a:big/l#####.asc \
    -- ./bench_io_floor_list_to_ascii big/l#####.lst big/l#####.txt big 2>>batch.txt >/dev/null ||
    { echo "bench.sh: a batch in big/ failed" >&2; exit 1; }
done

# medians.txt: NAME MEDIAN_SECONDS RATIO, the ratio against the row named by partner() in the
# same round.
awk -F, '
  function partner(n) {
    if (n ~ /^c[12]@/) return "floor" substr(n, 2)
    if (n == "line") return "c2@1"
    if (n == "error") return "c1@1"
    if (n == "name" || n ~ /^many/) return "c1@1"
    if (n == "lower6") return "relative6"
    return ""
  }
  function median(list,   a, k, i, j, t) {
    k = split(list, a, " ")
    for (i = 2; i <= k; i++)
      for (j = i; j > 1 && a[j-1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return k % 2 ? a[(k+1)/2] : (a[k/2] + a[k/2+1]) / 2
  }
  function end_round(   n, p) {
    for (n in round) { p = partner(n); if (p in round) ratios[n] = ratios[n] " " round[n] / round[p] }
    for (n in round) delete round[n]
  }
  FNR == 1 { end_round(); next }
  { round[$1] = $4; times[$1] = times[$1] " " $4; if (!($1 in seen)) { seen[$1] = 1; order[++count] = $1 } }
  END {
    end_round()
    for (i = 1; i <= count; i++) { n = order[i]; print n, median(times[n]), (n in ratios) ? median(ratios[n]) : "-" }
  }
' main.*.csv growth.*.csv quadratic.*.csv error.*.csv names.*.csv >medians.txt
# batch.txt: the medians over the rounds of ms a file of each, and of their ratio.
read -r batch_ms batchfloor_ms batch_ratio < <(awk '
  function median(a, k,   i, j, t) {
    for (i = 2; i <= k; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return k % 2 ? a[(k+1)/2] : (a[k/2] + a[k/2+1]) / 2
  }
  { r[NR] = $1 / 2; f[NR] = $2 / 2; q[NR] = $1 / $2 }
  END { printf "%.3f %.3f %.2f\n", median(r, NR), median(f, NR), median(q, NR) }' batch.txt)

# --- peak memory, system calls ------------------------------------------------------------
# peak_rss NAME: the median of five maximum resident set sizes, in KiB.
peak_rss() {
  local r
  for r in 1 2 3 4 5; do
    eval "${prepare[$1]}"
    detached /usr/bin/time -f %M -o rss.txt ${command[$1]} >/dev/null
    cat rss.txt
  done | sort -n | sed -n 3p
}
# syscalls NAME: "TOTAL call×count ..." from strace -f -c, most frequent first.
syscalls() {
  eval "${prepare[$1]}"
  detached strace -f -c -o calls.txt ${command[$1]} >/dev/null
  awk '$1 ~ /^[0-9.]+$/ && NF >= 5 && $NF != "total" {
         errors = (NF == 6) ? $5 : 0
         printf "%d\t%s×%d%s\n", $4, $NF, $4, errors ? " (" errors " failed)" : ""
       }
       $NF == "total" { total = $4 }
       END { print 999999 "\t" total }' calls.txt | sort -rn | cut -f2 | paste -sd' '
}

# --- the terminal ---------------------------------------------------------------------------
# on_terminal NAME: "WRITES BYTES" that reach an 80 x 25 UTF-8 terminal during the run.
on_terminal() {
  eval "${prepare[$1]}"
  script -q -e -c "stty rows 25 cols 80 -opost; exec env LANG=C.UTF-8 TERM=xterm-256color \
    strace -f -y -qq -s 0 -e trace=write,writev -o tty.txt ${command[$1]}" /dev/null \
    </dev/null >tty.out
  local writes
  writes=$(grep -cE '^([0-9]+ +)?writev?\([0-9]+</dev/(pts/[0-9]+|tty)>' tty.txt || true)
  echo "$writes $(wc -c <tty.out)"
}

# --- instructions ---------------------------------------------------------------------------
# instructions NAME: the instructions that callgrind counts for one run, start and exit included.
instructions() {
  eval "${prepare[$1]}"
  # The error run's status 255 is checked above.
  detached valgrind --tool=callgrind --callgrind-out-file=/dev/null ${command[$1]} </dev/null \
    >/dev/null 2>callgrind.txt || true
  sed -n 's/^==[0-9]*== Collected : *//p' callgrind.txt
}
declare -A instr
for name in start c1@1 error c1@661; do instr[$name]=$(instructions "$name"); done
error_instr=$(awk -v e="${instr[error]}" -v o="${instr[c1@1]}" 'BEGIN { printf "%.2f", e / o }')

# --- in-process costs -----------------------------------------------------------------------
[ -x "$build/bench/recflip_bench" ] && "$build/bench/recflip_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.1 --benchmark_format=csv 2>/dev/null | grep '_median"' >inprocess.csv || true
touch inprocess.csv

# --- the table ------------------------------------------------------------------------------
ms() { awk -v n="$1" '$1 == n { printf "%.3f", $2 * 1000 }' medians.txt; }
ratio() { awk -v n="$1" '$1 == n { if ($3 == "-") print "-"; else printf "%.2f", $3 }' medians.txt; }
rss_cp=$(peak_rss cp)

echo "RECFLIP benchmark, $linkage ($size_kib KiB stripped), floors linked alike"
echo "$(date -u +%Y-%m-%d\ %H:%M) UTC, $(nproc) cores (timed on: $cpu), $rounds rounds of $runs runs"
echo
echo "Whole runs, 661 records, standard output to /dev/null"
printf '%-32s %10s %8s %10s %8s %9s\n' command "median ms" "x floor" "peak KiB" "x cp" syscalls
declare -A rss
for name in start cp floor1@661 c1@661 floor2@661 c2@661; do
  rss[$name]=$(peak_rss "$name")
  total=$(syscalls "$name" | awk '{ print $1 }')
  printf '%-32s %10s %8s %10s %8.2f %9s\n' "${label[$name]}" "$(ms "$name")" "$(ratio "$name")" \
    "${rss[$name]}" "$(echo "${rss[$name]} $rss_cp" | awk '{ print $1 / $2 }')" "$total"
done

echo
echo "System calls per run, by call (strace -f -c), 661 records"
for name in start cp floor1@661 c1@661 floor2@661 c2@661; do
  printf '  %-30s %s\n' "${label[$name]}" "$(syscalls "$name" | sed 's/^[0-9]* //; s/ \([a-z_0-9]*×\)/, \1/g')"
done

echo
echo "Growth: median ms of whole runs, and µs per record above the 1-record run"
printf '%-32s %9s %9s %9s %9s %12s\n' command 1 10 100 661 "µs/record"
for kind in floor1 c1 floor2 c2; do
  printf '%-32s' "${label[$kind@1]}"
  for n in 1 10 100 661; do printf ' %9s' "$(ms "$kind@$n")"; done
  awk -v a="$(ms "$kind@1")" -v b="$(ms "$kind@661")" 'BEGIN { printf " %12.2f\n", (b - a) * 1000 / 660 }'
done
printf '%-32s' "recflip -C:1, x floor"
for n in 1 10 100 661; do printf ' %9s' "$(ratio "c1@$n")"; done; echo
printf '%-32s' "recflip -C:2, x floor"
for n in 1 10 100 661; do printf ' %9s' "$(ratio "c2@$n")"; done; echo

echo
echo "Nothing quadratic: whole runs against the same conversion with short names"
printf '%-60s %10s %14s\n' command "median ms" "x 1-record run"
for name in line name many1000 many4000; do
  printf '%-60s %10s %14s\n' "${label[$name]}" "$(ms "$name")" "$(ratio "$name")"
done
growth=$(awk -v a="$(ms c1@1)" -v b="$(ms many1000)" -v c="$(ms many4000)" 'BEGIN { printf "%.1f", (c - a) / (b - a) }')
echo "Extra cost of the 4,000-byte names over the 1,000-byte ones: $growth x (4 is linear, 16 quadratic)"

echo
echo "Names: how a name is typed, and a directory of 10,000 entries"
printf '%-72s %10s %8s\n' command "median ms" ratio
for name in relative6 lower6; do
  printf '%-72s %10s %8s\n' "${label[$name]}" "$(ms "$name")" "$(ratio "$name")"
done
printf '%-72s %10s %8s\n' "I/O floor + one listing of big/, by turns with recflip (ms a file)" "$batchfloor_ms" -
printf '%-72s %10s %8s\n' "recflip -C:1, 2,000 first conversions in big/ (ms a file)" "$batch_ms" "$batch_ratio"
echo "  one first conversion in big/, by call: $(syscalls first | sed 's/^[0-9]* //; s/ \([a-z_0-9]*×\)/, \1/g')"

echo
echo "On an 80 x 25 terminal (script, LANG=C.UTF-8): what the run sends to it"
printf '%-48s %8s %8s\n' run writes bytes
declare -A tty
for name in c1@661 c2@661 name; do
  tty[$name]=$(on_terminal "$name")
  case $name in *@*) suffix=", ${name#*@} records" ;; *) suffix="" ;; esac
  printf '%-48s %8s %8s\n' "${label[$name]}$suffix" ${tty[$name]}
done

echo
echo "Instructions per run (callgrind), and times of an error run"
printf '%-48s %12s %10s %16s\n' run instructions "median ms" "x 1-record run"
for name in start c1@1 error c1@661; do
  case $name in c1@*) suffix=", ${name#*@} record(s)" ;; *) suffix="" ;; esac
  printf '%-48s %12s %10s %16s\n' "${label[$name]}$suffix" "${instr[$name]}" "$(ms "$name")" \
    "$(awk -v a="${instr[$name]}" -v b="${instr[c1@1]}" 'BEGIN { printf "%.2f", a / b }')"
done
echo "An error run's time against a 1-record run's: $(ratio error) x"

echo
echo "In-process costs (Google Benchmark, median of 5 repetitions)"
printf '%-48s %12s %14s\n' case "ns per item" "items"
awk -F, '{ gsub(/"/, "", $1); sub(/_median$/, "", $1); items = ($10 != "") ? $10 : "";
           n = split($1, part, "/"); per = (part[n] ~ /^[0-9]+$/) ? part[n] : 1;
           if (items != "") printf "%-48s %12.1f %14s\n", $1, 1e9 / items, per;
           else printf "%-48s %12.1f %14s\n", $1, $4 / per, per }' inprocess.csv

echo
echo "Targets"
targets=0 passed=0
verdict() {
  targets=$((targets + 1))
  if awk "BEGIN { exit !($2) }"; then echo "  pass  $1"; passed=$((passed + 1)); else echo "  FAIL  $1"; fi
}
verdict "-C:1 at most 1.15 x its I/O floor ($(ratio c1@661))" "$(ratio c1@661) <= 1.15"
verdict "-C:2 at most 1.15 x its I/O floor ($(ratio c2@661))" "$(ratio c2@661) <= 1.15"
verdict "-C:1 peak RSS at most cp's (${rss[c1@661]} <= $rss_cp KiB)" "${rss[c1@661]} <= $rss_cp"
verdict "-C:2 peak RSS at most cp's (${rss[c2@661]} <= $rss_cp KiB)" "${rss[c2@661]} <= $rss_cp"
for name in c1@661 c2@661; do
  read -r writes bytes <<<"${tty[$name]}"
  verdict "${label[$name]} run screen in at most 3 writes, under 600 bytes ($writes, $bytes)" \
    "$writes <= 3 && $bytes < 600"
done
# Flat cost per record: relative to its floor, a run of 661 records costs no more than one of 1
# (give or take 0.05, the noise of a shared machine).
for kind in 1 2; do
  verdict "-C:$kind cost per record flat: x floor at 661 records ($(ratio c$kind@661)) within that at 1 ($(ratio c$kind@1)) + 0.05" \
    "$(ratio c$kind@661) <= $(ratio c$kind@1) + 0.05"
done
verdict "a 32,766-character line costs at most 1.5 x a 1-record run ($(ratio line))" "$(ratio line) <= 1.5"
read -r writes bytes <<<"${tty[name]}"
verdict "a progress line that scrolls the screen: at most 3 writes, two screens' worth (16,000 bytes) ($writes, $bytes)" \
  "$writes <= 3 && $bytes <= 16000"
verdict "2,000 first conversions in a directory of 10,000 entries: at most 1.2 x their floor ($batch_ratio)" \
  "$batch_ratio <= 1.2"
verdict "a lower-case absolute path of 6 components: at most 1.05 x the relative name ($(ratio lower6))" \
  "$(ratio lower6) <= 1.05"
verdict "names' cost linear in their length: 4 times the name, at most 6 times the extra ($growth)" \
  "$growth <= 6"
verdict "an error run at most 1.5 x the instructions of a 1-record run ($error_instr)" "$error_instr <= 1.5"

if [ -n "${BENCH_ROW:-}" ]; then
  printf '%-40s %4s %8s %8s %8s %8s %8s\n' "$linkage" "$size_kib" \
    "$(ms c1@1)" "$(ratio c1@661)" "$(ratio c2@661)" "$error_instr" \
    "$passed/$targets$([ "$passed" = "$targets" ] || echo ' FAIL')" >>"$BENCH_ROW"
fi
