#!/usr/bin/env bash
# Packs the DOS program as it is shipped: recflip-VERSION-dos.zip in the build directory
# (build/dos unless given), holding RECFLIP.EXE, the DOS README.TXT, the licence and the manual
# as RECFLIP.TXT, all 8.3 names in capitals, the texts plain ASCII with CR LF, as DOS's TYPE and
# EDIT show them. The entries are dated by the last commit, not by when they were packed.
#   tools/dos_zip.sh [BUILD_DIR]     after: cmake --preset dos && cmake --build --preset dos
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source/build/dos}" && pwd)
version=$(sed -n 's/^project(recflip VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
name=recflip-$version-dos
[ -f "$build/RECFLIP.EXE" ] || { echo "dos_zip: no $build/RECFLIP.EXE; build the dos preset first" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/files"
cp "$build/RECFLIP.EXE" "$stage/files/RECFLIP.EXE"
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
# The manual from the manual page's source, its Linux-only lines left out and the Linux error
# codes behind the causes of the errors dropped; rendered for an ASCII device without the
# overstrikes of bold and underline.
sed -e '/^\.\\" {linux$/,/^\.\\" }linux$/d' -e '/^\.\\"W/d' \
    -e 's/ (E[A-Z]\{2,\}\(, E[A-Z]\{2,\}\)*)//g' "$source/docs/recflip.1" >"$stage/recflip.1"
groff -man -Tascii -P-cbou "$stage/recflip.1" >"$stage/recflip.txt" 2>/dev/null
for text in "$source/docs/dos-readme.txt" "$stage/recflip.txt"; do
  if LC_ALL=C grep -q '[^[:print:][:space:]]' "$text"; then
    echo "dos_zip: $(basename "$text") is not plain ASCII" >&2
    exit 1
  fi
done
crlf "$source/docs/dos-readme.txt" "$stage/files/README.TXT"
crlf "$source/LICENSE" "$stage/files/LICENSE.TXT"
crlf "$stage/recflip.txt" "$stage/files/RECFLIP.TXT"

stamp=$(TZ=UTC git -C "$source" log -1 --format=%cd --date=format-local:"%Y-%m-%d %H:%M:%S UTC" 2>/dev/null ||
          date -u +"%Y-%m-%d %H:%M:%S UTC")
rm -f "$build/$name.zip"
(cd "$stage/files" && cmake -E tar cf "$build/$name.zip" --format=zip --mtime="$stamp" \
   RECFLIP.EXE README.TXT LICENSE.TXT RECFLIP.TXT)
echo "$build/$name.zip"
