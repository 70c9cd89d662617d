#!/usr/bin/env bash
# Starts the DOS program as a user starts RECFLIP.EXE from the DOS prompt, with these arguments,
# in a headless DOSBox: the end-to-end tests run it as RECFLIP_BINARY. The program is
# RECFLIP_DOS_EXE, or build/dos's.
#
# The current directory is drive C: and the current directory there; the arguments are the
# command tail; standard output goes to the launcher's own standard output, and the status comes
# back through ERRORLEVEL. Standard input is NUL when the launcher's is /dev/null or a file's
# bytes otherwise (a terminal: the keyboard). COMMAND cannot redirect standard error: the
# program is started by ERRTO.EXE (built beside it), which gives it a file there, and the file's
# bytes go to the launcher's standard error.
# With RECFLIP_DOS_SCREEN (a file) set, the program runs on the console instead, standard output
# not redirected and standard input NUL, or the keyboard with the keys of RECFLIP_DOS_KEYS ("~"
# for Enter) typed ahead of it (KEYS.EXE); and the screen is written to that file right after it (SCRNDUMP.EXE: 2000 cells,
# then the cursor's row and column from 0, whether it is hidden, and the video mode).
# DOSBox gets at most RECFLIP_DOS_TIMEOUT seconds (20); a run that hangs ends with 124.
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=${RECFLIP_DOS_EXE:-$here/../build/dos/RECFLIP.EXE}
work=$(mktemp -d "${TMPDIR:-/tmp}/recflip-dos.XXXXXX") || exit 125
trap 'rm -rf "$work"' EXIT
for program in RECFLIP ERRTO KEYS SCRNDUMP; do
  cp "$(dirname "$exe")/$program.EXE" "$work/$program.EXE" || exit 125
done
cp "$exe" "$work/RECFLIP.EXE" || exit 125

input=''
output=' > E:\OUT'
if [ -n "${RECFLIP_DOS_SCREEN:-}" ]; then
  output=''
  # No keyboard answers a prompt but the keys typed ahead.
  [ -n "${RECFLIP_DOS_KEYS:-}" ] || input=' < NUL'
elif [ ! -t 0 ]; then
  if [ "$(readlink -f /proc/self/fd/0)" = /dev/null ]; then
    input=' < NUL'
  else
    cat >"$work/IN" && input=' < E:\IN'
  fi
fi

{
  printf '@ECHO OFF\r\n'
  [ -z "${RECFLIP_DOS_KEYS:-}" ] || printf 'E:\\KEYS.EXE %s\r\n' "$RECFLIP_DOS_KEYS"
  printf 'E:\\ERRTO.EXE E:\\ERR E:\\RECFLIP.EXE %s%s%s\r\n' "$*" "$input" "$output"
  # The status first, before the next command sets it.
  for ((n = 255; n >= 1; n--)); do printf 'IF ERRORLEVEL %d GOTO S%d\r\n' "$n" "$n"; done
  printf 'ECHO 0> E:\\RC\r\nGOTO DONE\r\n'
  for ((n = 255; n >= 1; n--)); do printf ':S%d\r\nECHO %d> E:\\RC\r\nGOTO DONE\r\n' "$n" "$n"; done
  printf ':DONE\r\n'
  [ -z "${RECFLIP_DOS_SCREEN:-}" ] || printf 'E:\\SCRNDUMP.EXE E:\\SCREEN\r\n'
} >"$work/RUN.BAT"

# Without CALL, DOSBox never comes back from the batch file.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout "${RECFLIP_DOS_TIMEOUT:-20}" \
  dosbox -conf "$here/dos/dosbox.conf" -c "mount c \"$PWD\"" -c "mount e \"$work\"" -c "c:" \
    -c "CALL E:\\RUN.BAT" -c exit >"$work/dosbox.log" 2>&1
timed=$?
[ "$timed" = 124 ] && exit 124
[ -f "$work/OUT" ] && cat "$work/OUT"
[ -f "$work/ERR" ] && cat "$work/ERR" >&2
[ -z "${RECFLIP_DOS_SCREEN:-}" ] || cp "$work/SCREEN" "$RECFLIP_DOS_SCREEN" 2>/dev/null
status=$(tr -dc '0-9' <"$work/RC" 2>/dev/null)
[ -n "$status" ] || { echo "dos_recflip: DOSBox gave no status" >&2; cat "$work/dosbox.log" >&2; exit 125; }
exit "$status"
