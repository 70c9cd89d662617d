#!/usr/bin/env bash
# `cmake --install` puts exactly the program, its manual page, the licence and the shell
# completions under the prefix, both into a plain prefix and into a prefix under DESTDIR, and the
# installed program runs.
# Usage: install_test.sh CMAKE BUILD_DIR PAGE LICENSE BASH_COMPLETION_DIR ZSH_COMPLETION_DIR
# (the completion directories relative to the prefix, as the build was configured)
source "$(dirname "$0")/lib.sh"
cmake=$1 build=$2 page=$3 license=$4 bash_dir=$5 zsh_dir=$6

check_tree() {  # $1: the directory the prefix ended up as
  local expected
  expected=$(printf '%s\n' bin/recflip "$bash_dir/recflip" share/doc/recflip/LICENSE \
               share/man/man1/recflip.1 "$zsh_dir/_recflip" | LC_ALL=C sort)
  [ "$(files_under "$1")" = "$expected" ] ||
    fail "installed files under $1 are"$'\n'"$(files_under "$1")"$'\n'"expected"$'\n'"$expected"
  cmp -s "$1/share/man/man1/recflip.1" "$page" || fail "the installed manual page differs from $page"
  cmp -s "$1/share/doc/recflip/LICENSE" "$license" || fail "the installed licence differs from $license"
  check_usage_screen "$1/bin/recflip"
}

"$cmake" --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 ||
  fail "cmake --install --prefix failed:"$'\n'"$(cat "$scratch/install.log")"
check_tree "$scratch/prefix"

DESTDIR="$scratch/stage" "$cmake" --install "$build" --prefix /opt/recflip >"$scratch/install.log" 2>&1 ||
  fail "cmake --install with DESTDIR failed:"$'\n'"$(cat "$scratch/install.log")"
[ "$(cd "$scratch/stage" && ls)" = opt ] || fail "DESTDIR holds more than opt/: $(ls "$scratch/stage")"
check_tree "$scratch/stage/opt/recflip"
