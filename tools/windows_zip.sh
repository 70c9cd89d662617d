#!/usr/bin/env bash
# Packs the Windows program as it is shipped: recflip-VERSION-win64.zip in the build directory
# (build/windows unless given), holding one folder recflip-VERSION-win64 with recflip.exe, the
# Windows README.txt, the full README.md, the licence and the manual as recflip.txt. The texts
# get CR LF line ends, as Windows editors expect; README.txt and recflip.txt are plain ASCII, so
# that `type` shows them in any console code page. The entries are dated by the last commit,
# not by when they were packed.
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
crlf "$source/docs/windows-readme.txt" "$stage/$name/README.txt"
crlf "$source/README.md" "$stage/$name/README.md"
crlf "$source/LICENSE" "$stage/$name/LICENSE.txt"
# The manual for Windows, from the manual page's source: its Linux-only lines left out, its
# Windows lines (marked .\"W) taken, and the Linux error codes behind the causes of the errors
# dropped. Rendered for an ASCII device, as a terminal shows it, without the overstrikes of bold
# and underline.
sed -e '/^\.\\" {linux$/,/^\.\\" }linux$/d' -e 's/^\.\\"W \{0,1\}//' \
    -e 's/ (E[A-Z]\{2,\}\(, E[A-Z]\{2,\}\)*)//g' "$source/docs/recflip.1" >"$stage/recflip.1"
groff -man -Tascii -P-cbou "$stage/recflip.1" >"$stage/recflip.txt" 2>/dev/null
for text in "$stage/$name/README.txt" "$stage/recflip.txt"; do
  if LC_ALL=C grep -q '[^[:print:][:space:]]' "$text"; then
    echo "windows_zip: $(basename "$text") is not plain ASCII" >&2
    exit 1
  fi
done
crlf "$stage/recflip.txt" "$stage/$name/recflip.txt"

stamp=$(TZ=UTC git -C "$source" log -1 --format=%cd --date=format-local:"%Y-%m-%d %H:%M:%S UTC" 2>/dev/null ||
          date -u +"%Y-%m-%d %H:%M:%S UTC")
rm -f "$build/$name.zip"
(cd "$stage" && cmake -E tar cf "$build/$name.zip" --format=zip --mtime="$stamp" \
   "$name/recflip.exe" "$name/README.txt" "$name/README.md" "$name/LICENSE.txt" "$name/recflip.txt")
echo "$build/$name.zip"
