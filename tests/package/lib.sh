# Shared by the package tests (sourced): strict mode, a scratch directory that is removed on
# every exit, and the checks that more than one test makes.
set -euo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/recflip-package-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the program at $1 with no arguments, standard input /dev/null and standard output a file,
# in a session of its own so that it has no terminal to draw on. It must show the usage screen,
# say so on standard error and end with status 2.
check_usage_screen() {
  local program=$1 out="$scratch/usage.out" status=0
  [ -x "$program" ] || fail "$program is not an executable file"
  setsid -w "$program" </dev/null >"$out" 2>"$scratch/usage.err" || status=$?
  [ "$status" -eq 2 ] || fail "$program without arguments ended with status $status"
  grep -q "Program parameters:" "$out" || fail "$program without arguments showed no usage screen"
  [ "$(cat "$scratch/usage.err")" = "recflip: fewer than three words; try 'recflip --help'" ] ||
    fail "$program wrote to standard error: $(cat "$scratch/usage.err")"
}

# The regular files under directory $1, as relative paths, one a line, sorted.
files_under() {
  (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
}
