#!/usr/bin/env bash
# Builds recflip (the release preset: the program alone) and converts the sample list that ships
# with it both ways, in a scratch directory: the list to its text form on this terminal, showing
# the run screen, then that text back to a new list out of sight. Both results are compared with
# the shipped files, and the end says where the program is and how to run it. Fits 80 x 25.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

cmake --preset release >/dev/null
cmake --build --preset release --target recflip >/dev/null
bin=$root/build/release/recflip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp samples/SAMPLE.LST "$work/"
cd "$work"

"$bin" -C:1 -D:SAMPLE.LST -A:SAMPLE.ASC
# In a session of its own, without a terminal: the screen of the first run stays, and this
# run's screen texts go into a file.
setsid -w "$bin" -C:2 -D:BACK.LST -A:SAMPLE.ASC </dev/null >back.log

size() { stat -c %s "$1"; }
echo
echo "List to text: SAMPLE.LST ($(( $(size SAMPLE.LST) / 96 )) records) -> SAMPLE.ASC, 99 columns a line:"
head -n 3 SAMPLE.ASC | cut -c 1-74 | sed 's/^/  /; s/$/.../'
echo "Text to list: SAMPLE.ASC -> BACK.LST ($(( $(size BACK.LST) / 96 )) records)"
cmp SAMPLE.ASC "$root/samples/SAMPLE.ASC" && echo "  cmp: SAMPLE.ASC is samples/SAMPLE.ASC, byte for byte"
cmp BACK.LST "$root/samples/SAMPLE.LST" && echo "  cmp: BACK.LST is samples/SAMPLE.LST, byte for byte"
echo
echo "The program is $bin"
echo "  recflip -C:1 -D:LIST.LST -A:LIST.ASC   list to text (replaces LIST.ASC)"
echo "  recflip -C:2 -D:LIST.LST -A:NEW.ASC    text to list (appends to LIST.LST)"
echo "Manual: man -l docs/recflip.1; installing it: README.md"
