#!/usr/bin/env bash
# cpack builds the Debian package; its fields and contents are as Debian expects them (lintian,
# where it is installed, reports no error and no warning), and the program unpacked from it runs.
# LINKAGE is the build's: shared (the C library) or static (standalone, which Debian would not
# take; lintian warns of it as a library without dependencies, so it is not asked).
# Usage: deb_test.sh CPACK BUILD_DIR PAGE VERSION LICENSE CHANGELOG LINKAGE
source "$(dirname "$0")/lib.sh"
cpack=$1 build=$2 page=$3 version=$4 license=$5 changelog=$6 linkage=$7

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
# Depends comes from the shared libraries the program loads; linked statically, it loads none.
if readelf -d "$build/recflip" | grep -q NEEDED; then
  grep -Eqx ' Depends: .*libc6.*' "$scratch/info" || fail "no Depends on the C library"
else
  ! grep -q '^ Depends:' "$scratch/info" || fail "Depends for a static program: $(grep '^ Depends:' "$scratch/info")"
fi
grep -Eqx ' Description: .{10,79}' "$scratch/info" || fail "no short description"
long_lines=$(dpkg-deb -f "$deb" Description | tail -n +2 | grep -c '^ ') || true
[ "$long_lines" -ge 3 ] || fail "the long description has $long_lines lines"

# Files (not directories) with their modes and owners.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' >"$scratch/contents"
expected="-rwxr-xr-x root/root ./usr/bin/recflip
-rw-r--r-- root/root ./usr/share/bash-completion/completions/recflip
-rw-r--r-- root/root ./usr/share/doc/recflip/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/recflip/copyright
-rw-r--r-- root/root ./usr/share/man/man1/recflip.1.gz
-rw-r--r-- root/root ./usr/share/zsh/site-functions/_recflip"
[ "$(cat "$scratch/contents")" = "$expected" ] ||
  fail "dpkg-deb -c shows"$'\n'"$(cat "$scratch/contents")"$'\n'"expected"$'\n'"$expected"

dpkg -x "$deb" "$scratch/root" || fail "dpkg -x failed"
installed_page="$scratch/root/usr/share/man/man1/recflip.1.gz"
gzip -t "$installed_page" || fail "the packaged manual page is not a sound gzip file"
gzip -dc "$installed_page" | cmp -s - "$page" || fail "the packaged manual page differs from $page"
LC_ALL=C MANPAGER=cat man -l "$installed_page" >/dev/null 2>"$scratch/man.err" || fail "man -l failed"
[ ! -s "$scratch/man.err" ] || fail "man -l on the packaged page reported: $(cat "$scratch/man.err")"

# The copyright file is machine-readable (DEP-5) and holds the licence's terms word for word;
# the changelog's latest entry is this version.
doc="$scratch/root/usr/share/doc/recflip"
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file names no Expat licence"
terms() { tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//'; }
sed -n '/^Permission/,$p' "$license" | terms >"$scratch/terms.licence"
grep '^ ' "$doc/copyright" | sed 's/^ \.$//; s/^ //' | terms >"$scratch/terms.copyright"
cmp -s "$scratch/terms.licence" "$scratch/terms.copyright" || fail "the copyright file's terms differ from $license"
gzip -t "$doc/changelog.gz" || fail "the packaged changelog is not a sound gzip file"
gzip -dc "$doc/changelog.gz" | cmp -s - "$changelog" || fail "the packaged changelog differs from $changelog"
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
  fail "the changelog's latest entry is not version $version"

if [ "$linkage" = shared ] && command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$scratch/lintian" 2>&1 ||
    fail "lintian reports errors or warnings, or could not check the package:"$'\n'"$(cat "$scratch/lintian")"
fi

program="$scratch/root/usr/bin/recflip"
readelf -S "$program" | grep -q '\.symtab' && fail "the packaged program is not stripped"
check_usage_screen "$program"
