#!/usr/bin/env bash
# The bash completion, driven as bash drives it: the words of a command line as bash splits them
# (at each colon, where COMP_WORDBREAKS holds one, as it does by default), COMP_CWORD, then the
# replies in COMPREPLY and whether a blank follows.
# Usage: bash_completion_test.sh COMPLETION_SCRIPT
source "$(dirname "$0")/lib.sh"
source "$1"
[ "$(complete -p recflip)" = "complete -F _recflip recflip" ] || fail "recflip has no completion: $(complete -p recflip)"

mkdir -p "$scratch/files/sub"
touch "$scratch/files/SAMPLE.LST" "$scratch/files/sample.asc" "$scratch/files/sub/inner.asc" "$scratch/files/other"
cd "$scratch/files"

# compopt works only inside a completion that bash runs; here it notes what it was asked for.
compopt() { options+="$*"; }

failures=0
# check BREAKS LINE EXPECTED: completes the last word of LINE (split as bash splits it with the
# word breaks BREAKS), and compares the sorted replies, with " (nospace)" when no blank follows.
check() {
  local COMP_WORDBREAKS=$1 line=$2 expected=$3 options="" got
  local -a COMP_WORDS
  local COMP_CWORD
  if [[ $COMP_WORDBREAKS == *:* ]]; then
    read -ra COMP_WORDS <<<"${line//:/ : }"
  else
    read -ra COMP_WORDS <<<"$line"
  fi
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _recflip
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' ')
  [[ $options == *nospace* ]] && got+=" (nospace)"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: '$line' completes to '$got', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
}

default=$' \t\n"\'@><=;|&(:'
no_colon=$' \t\n"\'@><=;|&('
# breaks     line                        replies
check "$default" 'recflip '                '--help --version -A: -C:1 -C:2 -D:'
check "$default" 'recflip --v'             '--version'
check "$default" 'recflip -C'              '-C:1 -C:2'
check "$default" 'recflip -c'              '-c:1 -c:2'
check "$default" 'recflip -C:'             '1 2'
check "$default" 'recflip -c:2'            '2'
check "$default" 'recflip -D'              '-D: (nospace)'
check "$default" 'recflip -a'              '-a: (nospace)'
check "$default" 'recflip -D:'             'SAMPLE.LST other sample.asc sub/'
check "$default" 'recflip -C:1 -d:S'       'SAMPLE.LST'
check "$default" 'recflip -C:2 -D:x -A:s'  'sample.asc sub/'
check "$default" 'recflip -A:su'           'sub/ (nospace)'
check "$default" 'recflip -a:sub/'         'sub/inner.asc'
check "$default" 'recflip -D:none'         ''
check "$no_colon" 'recflip -A:s'           '-A:sample.asc -A:sub/'
check "$no_colon" 'recflip -d:sub/i'       '-d:sub/inner.asc'
check "$no_colon" 'recflip -C:'            '-C:1 -C:2'
[ "$failures" = 0 ] || exit 1
