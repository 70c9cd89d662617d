#!/usr/bin/env bash
# cpack builds the Debian package; its fields and contents are as Debian expects them, and the
# program unpacked from it runs.
# Usage: deb_test.sh CPACK BUILD_DIR PAGE VERSION
source "$(dirname "$0")/lib.sh"
cpack=$1 build=$2 page=$3 version=$4

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack -G DEB failed:"$'\n'"$(cat "$scratch/cpack.log")"
arch=$(dpkg --print-architecture)
deb="$scratch/out/recflip_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$scratch/out")"

dpkg-deb -I "$deb" >"$scratch/info" || fail "dpkg-deb -I failed"
for field in "Package: recflip" "Version: $version" "Architecture: $arch" "Section: utils" \
             "Priority: optional"; do
  grep -qx " $field" "$scratch/info" || fail "dpkg-deb -I shows no '$field':"$'\n'"$(cat "$scratch/info")"
done
grep -Eqx ' Maintainer: RECFLIP developers <[^ @]+@[^ @]+>' "$scratch/info" || fail "no project maintainer"
grep -Eqx ' Depends: .*libc6.*' "$scratch/info" || fail "no Depends on the C library"
grep -Eqx ' Description: .{10,79}' "$scratch/info" || fail "no short description"
long_lines=$(dpkg-deb -f "$deb" Description | tail -n +2 | grep -c '^ ') || true
[ "$long_lines" -ge 3 ] || fail "the long description has $long_lines lines"

# Files (not directories) with their modes and owners.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' >"$scratch/contents"
expected="-rwxr-xr-x root/root ./usr/bin/recflip
-rw-r--r-- root/root ./usr/share/man/man1/recflip.1.gz"
[ "$(cat "$scratch/contents")" = "$expected" ] ||
  fail "dpkg-deb -c shows"$'\n'"$(cat "$scratch/contents")"$'\n'"expected"$'\n'"$expected"

dpkg -x "$deb" "$scratch/root" || fail "dpkg -x failed"
installed_page="$scratch/root/usr/share/man/man1/recflip.1.gz"
gzip -t "$installed_page" || fail "the packaged manual page is not a sound gzip file"
gzip -dc "$installed_page" | cmp -s - "$page" || fail "the packaged manual page differs from $page"
LC_ALL=C MANPAGER=cat man -l "$installed_page" >/dev/null 2>"$scratch/man.err" || fail "man -l failed"
[ ! -s "$scratch/man.err" ] || fail "man -l on the packaged page reported: $(cat "$scratch/man.err")"

program="$scratch/root/usr/bin/recflip"
readelf -S "$program" | grep -q '\.symtab' && fail "the packaged program is not stripped"
check_usage_screen "$program"
