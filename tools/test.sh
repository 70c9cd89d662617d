#!/usr/bin/env bash
# Builds and runs every test, fast ones first:
#   1. the default build (g++ release, build/default): unit, end-to-end, terminal (tmux) and
#      package tests; then the standalone build (static-pie, build/standalone): its ELF check,
#      and the end-to-end tests run against its program;
#   2. the Windows build (mingw-w64, build/windows), under a private wine: its unit tests, the
#      end-to-end tests run against recflip.exe (the cases that hold on both systems), the two
#      programs compared run by run, and the zip;
#   2b. the DOS build (g++ -m16, build/dos), in DOSBox: the segments' limits and the 386's
#      instructions, the end-to-end tests run against RECFLIP.EXE (the cases that can hold on
#      DOS), the two programs compared run by run, and the zip;
#   3. the AddressSanitizer + UndefinedBehaviorSanitizer build (build/asan): the same tests;
#   4. the fuzz targets (clang, libFuzzer; build/fuzz), FUZZ_SECONDS (10) each, side by side;
#   5. the Debian packages (tools/debian_package.sh, build/debian): dpkg-buildpackage with the
#      tests, then lintian and the binary package's contents (tests/package/debian_test.sh).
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

# --- 2. the Windows build, under wine ---------------------------------------------------------
# gtest_tally LOG...: "passed failed skipped" over the gtest outputs in the logs.
gtest_tally() {
  awk '/^\[==========\] [0-9]+ tests? from .* ran\./ { ran += $2 }
       /^\[  FAILED  \] [0-9]+ tests?, listed below:/ { bad += $4 }
       /^\[  SKIPPED \] [0-9]+ tests?, listed below:/ { skipped += $4 }
       END { print ran - bad - skipped, bad + 0, skipped + 0 }' "$@"
}

# The end-to-end cases of Linux alone, not run against the Windows program: signals and stops,
# the terminal's modes, TERM and the locale's character set, strace's counts and injected
# faults, the case-insensitive listing, a drop box entered as another user, FIFOs (a text that
# changes between the passes, a descriptor limit lowered while one holds the run), the sample
# generator.
linux_only='*DropBoxTest*:*ListingCountTest*:*ListingFailureTest*:InterruptedLookupTest.*'
linux_only+=':*TerminationTest*:*TerminationDuringRunTest*:*IgnoredAtStartTest*:BreakKeysTest.*'
linux_only+=':StopTest.*:*StopAtThePromptTest*:TypedKeysTest.*:*DumbTerminalTest*'
linux_only+=':TerminalTest.UsageScreenWithoutUtf8UsesAsciiStandIns:*ChangedTextTest*'
linux_only+=':*TooManyFilesTest*:ListToAsciiTest.TheShippedSamplesAreWhatTheGeneratorWrites'

# other_system_runs NAME SHARDS LAUNCHER FILTER UNDER PROGRAM: the end-to-end tests, less those
# that FILTER names, in SHARDS shards side by side with every run through LAUNCHER (UNDER and
# PROGRAM, two VAR=value, set for them), then the two programs compared run by run (PROGRAM
# set). Sets e2e and cross to 0 for each that passed; logs NAME-e2e-N.log and NAME-two-builds.log.
other_system_runs() {
  local name=$1 shards=$2 launcher=$3 filter=$4 under=$5 program=$6 i
  for ((i = 0; i < shards; i++)); do
    env "$under" "$program" RECFLIP_BINARY="$PWD/$launcher" RECFLIP_SOURCE_DIR="$PWD" \
      GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" \
      build/default/tests/e2e/e2e_test --gtest_filter="-$filter" >"$logs/$name-e2e-$i.log" 2>&1 &
  done
  e2e=0
  for ((i = 0; i < shards; i++)); do wait -n || e2e=1; done
  env "$program" RECFLIP_BINARY="$PWD/build/default/recflip" RECFLIP_WINDOWS_BINARY="$PWD/$launcher" \
    RECFLIP_SOURCE_DIR="$PWD" build/default/tests/e2e/two_builds_test >"$logs/$name-two-builds.log" 2>&1
  cross=$?
}

windows_step() {
  local begun=$SECONDS log=$logs/windows.log shards=8 i e2e unit cross zip
  echo "== windows: build/windows, under wine =="
  if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
    echo "needs mingw-w64 (x86_64-w64-mingw32-g++-posix) and wine: .ci/run installs them"
    note "windows (build/windows)" "NOT RUN: no mingw-w64 or wine"
    failed=$((failed + 1)) status=1
    return
  fi
  # wine first: the build lists the cross-built unit tests by running them under it.
  # shellcheck source=tools/wine_env.sh
  source tools/wine_env.sh
  if ! wine_env_begin >"$log" 2>&1; then
    cat "$log"
    note "windows (build/windows)" "WINE SET-UP FAILED, see $log"
    failed=$((failed + 1)) status=1
    wine_env_end
    return
  fi
  if ! { cmake --preset windows && cmake --build --preset windows; } >"$log.build" 2>&1; then
    wine_env_end
    grep -E -m 10 -A 8 'error|FAILED|warning' "$log.build"
    note "windows (build/windows)" "BUILD FAILED, see $log.build"
    failed=$((failed + 1)) status=1
    return
  fi
  # The unit tests, cross-built, each run under wine by CTest.
  ctest --preset windows >"$logs/windows-unit.log" 2>&1
  unit=$?
  other_system_runs windows "$shards" tools/wine_recflip.sh "$linux_only" RECFLIP_UNDER_WINE=1 \
    RECFLIP_EXE=$PWD/build/windows/recflip.exe
  wine_env_end

  # The zip holds the program as built and the three texts.
  zip=1
  if tools/windows_zip.sh >>"$log" 2>&1; then
    local listing
    listing=$(unzip -Z1 build/windows/recflip-*-win64.zip 2>>"$log" | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
    [ "$listing" = "LICENSE.txt README.md README.txt recflip.exe recflip.txt " ] && zip=0 ||
      echo "the zip holds: $listing" >>"$log"
  fi

  local tally unit_tally
  read -r -a tally <<<"$(gtest_tally "$logs"/windows-e2e-*.log "$logs/windows-two-builds.log")"
  unit_tally=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$logs/windows-unit.log" | tail -n 1)
  local unit_total unit_bad
  unit_total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"${unit_tally:-out of 0}")
  unit_bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"${unit_tally:-1 tests failed}")
  [ "$unit" = 0 ] || [ "$unit_bad" -gt 0 ] || unit_bad=1
  [ "$e2e" = 0 ] && [ "$cross" = 0 ] || [ "${tally[1]}" -gt 0 ] || tally[1]=1
  passed=$((passed + unit_total - unit_bad + tally[0] + (zip == 0)))
  failed=$((failed + unit_bad + tally[1] + zip))
  [ "$unit" = 0 ] && [ "$e2e" = 0 ] && [ "$cross" = 0 ] && [ "$zip" = 0 ] || status=1
  local result="$((unit_total - unit_bad)) of $unit_total unit, ${tally[0]} end-to-end and two-build passed (${tally[1]} failed, ${tally[2]} skipped), zip $([ "$zip" = 0 ] && echo ok || echo FAILED)"
  echo "$result"
  grep -a -h -E '^\[  FAILED  \] [A-Za-z].*[^)]$' "$logs"/windows-e2e-*.log "$logs/windows-two-builds.log" |
    sort -u | head -n 20
  [ "$unit" = 0 ] || sed -n '/tests failed out of/,$p' "$logs/windows-unit.log" | head -n 20
  note "windows (build/windows, wine)" "$result   $((SECONDS - begun)) s"
}
windows_step

# --- 2b. the DOS build, in DOSBox -------------------------------------------------------------
# The end-to-end cases that cannot hold on DOS, beside Linux's own: DOS has no signals (the held
# ends), no locks, no FIFOs or pipes as sources, no mounts, quotas or file-size limits to make a
# disk full or read-only (and DOSBox shows no read-only attribute on a mounted folder), no sizes
# over 2 GiB, no case walk or shared directories, no names beyond 8.3 in code page 437 nor a
# locale; its command tail has words, not arguments (a name with a blank), and DOSBox's shell
# hands it over in capitals (names as typed); DOSBox's screen is not the tmux terminal that the
# terminal cases read.
dos_cannot='Signals/HeldAppendTest.*:CommitTest.ATermination*:LocksTest.*'
dos_cannot+=':Sources/ReadOnceTest.*:ReadOnceTest.*:LineEndTest.WarnsOfATextReadOnce'
dos_cannot+=':Runs/FullDiskTest.*:Runs/SmallDiskTest.*:Modes/FileSizeLimitTest.*'
dos_cannot+=':ListToAsciiTest.AFileSizeLimitLeavesTheOldTextWhole:Targets/ReadOnlyFileSystemTest.*'
dos_cannot+=':ListFileAccessTest.AWriteThatFailsPartWayLeavesTheListAsItWas'
dos_cannot+=':CommitTest.AFailedScreenWriteAfterTheListIsClosedEndsWithZero:ClosedDescriptorTest.*'
dos_cannot+=':Situations/ListToAsciiFailureTest.*:Plants/SharedDirectoryTest.*:Names/NewFileTest.*'
dos_cannot+=':NameInTheLogTest.*:Locales/*:HelpTest.ShowsTheLocalesArrow:BlankTest.*'
dos_cannot+=':Ends/EndTest.*:Texts/LineEndTest.*:RedirectedScreensTest.NotFoundScreenContinuesTheOutputLine'
dos_cannot+=':RedirectedScreensTest.FatalErrorReportFollowsTheProgressLine:Words/HelpTest.*'
dos_cannot+=':TerminalTest.*:Keys/*:Ends/PromptTest.*:Words/HelpOnATerminalTest.*'
dos_cannot+=':ConsoleOffTest.*:Modes/NotFoundTest.*:Plants/PlantedAtTheOpenTest.*:NewFileTakenAtTheOpenTest.*'

dos_step() {
  local begun=$SECONDS log=$logs/dos.log shards=12 i e2e cross checks
  echo "== dos: build/dos, in DOSBox =="
  if ! command -v dosbox >/dev/null || ! [ -f /usr/include/x86_64-linux-gnu/gnu/stubs-32.h ]; then
    echo "needs dosbox and g++-multilib: .ci/run installs them"
    note "dos (build/dos, DOSBox)" "NOT RUN: no dosbox or g++-multilib"
    failed=$((failed + 1)) status=1
    return
  fi
  if ! { cmake --preset dos && cmake --build --preset dos; } >"$log.build" 2>&1; then
    grep -E -m 10 -A 8 'error|FAILED|warning' "$log.build"
    note "dos (build/dos, DOSBox)" "BUILD FAILED, see $log.build"
    failed=$((failed + 1)) status=1
    return
  fi
  tests/dos/exe_checks.sh build/dos/RECFLIP.EXE >"$log" 2>&1
  checks=$?
  other_system_runs dos "$shards" tools/dos_recflip.sh "$linux_only:$dos_cannot" RECFLIP_UNDER_DOS=1 \
    RECFLIP_DOS_EXE=$PWD/build/dos/RECFLIP.EXE

  # The zip holds the program as built and the three texts.
  local zip=1 listing
  if tools/dos_zip.sh >>"$log" 2>&1; then
    listing=$(unzip -Z1 build/dos/recflip-*-dos.zip 2>>"$log" | sort | tr '\n' ' ')
    [ "$listing" = "LICENSE.TXT README.TXT RECFLIP.EXE RECFLIP.TXT " ] && zip=0 ||
      echo "the zip holds: $listing" >>"$log"
  fi

  local tally left_out
  read -r -a tally <<<"$(gtest_tally "$logs"/dos-e2e-*.log "$logs/dos-two-builds.log")"
  left_out=$(( $(build/default/tests/e2e/e2e_test --gtest_list_tests --gtest_filter="-$linux_only" | grep -c '^  ') -
               $(build/default/tests/e2e/e2e_test --gtest_list_tests --gtest_filter="-$linux_only:$dos_cannot" | grep -c '^  ') ))
  [ "$e2e" = 0 ] && [ "$cross" = 0 ] || [ "${tally[1]}" -gt 0 ] || tally[1]=1
  passed=$((passed + tally[0] + (checks == 0) + (zip == 0)))
  failed=$((failed + tally[1] + (checks != 0) + zip))
  [ "$checks" = 0 ] && [ "$e2e" = 0 ] && [ "$cross" = 0 ] && [ "$zip" = 0 ] || status=1
  local result="limits $([ "$checks" = 0 ] && echo ok || echo FAILED), ${tally[0]} end-to-end and two-build passed (${tally[1]} failed, ${tally[2]} skipped, $left_out that cannot hold on DOS left out), zip $([ "$zip" = 0 ] && echo ok || echo FAILED)"
  echo "$result"
  head -n 2 "$log"
  grep -a -h -E '^\[  FAILED  \] [A-Za-z].*[^)]$' "$logs"/dos-e2e-*.log "$logs/dos-two-builds.log" |
    sort -u | head -n 20
  note "dos (build/dos, DOSBox)" "$result   $((SECONDS - begun)) s"
}
dos_step

# --- 3. the sanitizers ------------------------------------------------------------------------
ctest_step asan asan

# --- 4. bounded fuzzing -----------------------------------------------------------------------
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

# --- 5. the Debian packages ------------------------------------------------------------------
echo "== debian: build/debian =="
begun=$SECONDS
missing=()
command -v git >/dev/null || missing+=(git)
command -v dpkg-buildpackage >/dev/null || missing+=(dpkg-dev)
command -v dh >/dev/null || missing+=(debhelper)
command -v lintian >/dev/null || missing+=(lintian)
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: install ${missing[*]} (apt-get install ${missing[*]})"
  note "debian (build/debian)" "SKIPPED, needs: apt-get install ${missing[*]}"
elif tools/debian_package.sh >"$logs/debian.log.build" 2>&1 &&
     bash tests/package/debian_test.sh build/debian . >"$logs/debian.log" 2>&1; then
  passed=$((passed + 1))
  cat "$logs/debian.log"
  note "debian (build/debian)" "built, tested, lintian clean   $((SECONDS - begun)) s"
else
  tail -n 30 "$logs/debian.log.build" "$logs/debian.log" 2>/dev/null
  failed=$((failed + 1)) status=1
  note "debian (build/debian)" "FAILED, see $logs/debian.log.build and $logs/debian.log"
fi

# --- summary ----------------------------------------------------------------------------------
echo
echo "== summary: $((SECONDS - started)) s; full output in $logs/ =="
printf '%s\n' "${summary[@]}"
echo "program: build/default/recflip (release), build/standalone/recflip (static-pie), build/windows/recflip.exe, build/dos/RECFLIP.EXE"
echo "total: $passed passed, $failed failed"
exit $status
