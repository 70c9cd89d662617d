#!/usr/bin/env bash
# The Windows program carries its version resource: file and product version, the notice and
# the licence, read back from recflip.exe as Windows' version checks read it.
#   version_resource_test.sh RECFLIP_EXE VERSION
set -euo pipefail
exe=$1 version=$2
windres=$(command -v x86_64-w64-mingw32-windres || true)
[ -n "$windres" ] || { echo "SKIP: no x86_64-w64-mingw32-windres"; exit 77; }
rc=$("$windres" -i "$exe" -O rc)
major=${version%%.*} minor=${version#*.}
failed=0
expect() {
  grep -qF -- "$1" <<<"$rc" || { echo "FAIL: the version resource lacks: $1"; failed=1; }
}
expect "FILEVERSION $major, $minor, 0, 0"
expect "PRODUCTVERSION $major, $minor, 0, 0"
expect "VALUE \"FileVersion\", \"$version\""
expect "VALUE \"ProductVersion\", \"$version\""
expect "VALUE \"ProductName\", \"RECFLIP\""
expect "VALUE \"OriginalFilename\", \"recflip.exe\""
expect "under the MIT License"
[ "$failed" = 0 ] && echo "PASS: version resource $version"
exit "$failed"
