#!/usr/bin/env bash
# Builds recflip and converts the sample list file that ships with it into its text form and
# back, in a scratch directory, showing the run screen on this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default --target recflip >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp samples/SAMPLE.LST "$work/"
bin="$PWD/build/default/recflip"
cd "$work"
"$bin" -C:1 -D:SAMPLE.LST -A:SAMPLE.ASC
echo
echo "SAMPLE.ASC:"
cat SAMPLE.ASC
