#!/usr/bin/env bash
# Packs the Windows program as it is shipped: recflip-VERSION-win64.zip in the build directory
# (build/windows unless given), holding one folder recflip-VERSION-win64 with recflip.exe, the
# README, the licence and the manual page as plain text. The texts get CR LF line ends, as
# Windows editors expect; the entries are dated by the last commit, not by when they were packed.
#   tools/windows_zip.sh [BUILD_DIR]     after: cmake --preset windows && cmake --build --preset windows
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source/build/windows}" && pwd)
version=$(sed -n 's/^project(recflip VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
name=recflip-$version-win64
[ -f "$build/recflip.exe" ] || { echo "windows_zip: no $build/recflip.exe; build the windows preset first" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
cp "$build/recflip.exe" "$stage/$name/recflip.exe"
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
crlf "$source/README.md" "$stage/$name/README.md"
crlf "$source/LICENSE" "$stage/$name/LICENSE.txt"
# The manual as a terminal shows it, without the overstrikes and escape sequences of bold and
# underline.
groff -man -Tutf8 -P-cbou "$source/docs/recflip.1" >"$stage/recflip.txt" 2>/dev/null
crlf "$stage/recflip.txt" "$stage/$name/recflip.txt"

stamp=$(TZ=UTC git -C "$source" log -1 --format=%cd --date=format-local:"%Y-%m-%d %H:%M:%S UTC" 2>/dev/null ||
          date -u +"%Y-%m-%d %H:%M:%S UTC")
rm -f "$build/$name.zip"
(cd "$stage" && cmake -E tar cf "$build/$name.zip" --format=zip --mtime="$stamp" \
   "$name/recflip.exe" "$name/README.md" "$name/LICENSE.txt" "$name/recflip.txt")
echo "$build/$name.zip"
