#!/usr/bin/env bash
# What tools/debian_package.sh made in OUT_DIR: lintian -EvIL +pedantic reports no error and no
# warning on the .dsc, the .changes and the .deb; the binary package's fields and files are as
# Debian expects them, its manual page, copyright file and changelogs are the project's, and the
# program unpacked from it runs with the shared C++ runtime.
# Usage: debian_test.sh OUT_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
out=$1 source=$2
command -v lintian >/dev/null || fail "lintian is not installed (apt-get install lintian)"

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
dsc="$out/recflip_$version.dsc" changes="$out/recflip_${version}_$arch.changes"
deb="$out/recflip_${version}_$arch.deb"
for file in "$dsc" "$changes" "$deb" "$out/recflip_${version%-*}.orig.tar.gz" "$out/recflip_$version.debian.tar.xz"; do
  [ -f "$file" ] || fail "no $file; $out holds: $(ls "$out")"
done

lintian -EvIL +pedantic --fail-on error,warning "$dsc" "$changes" "$deb" >"$scratch/lintian" 2>&1 ||
  fail "lintian reports errors or warnings, or could not check the packages:"$'\n'"$(grep -v '^N:' "$scratch/lintian")"
! grep -E '^[EW]: ' "$scratch/lintian" || fail "lintian reports errors or warnings"

dpkg-deb -I "$deb" >"$scratch/info" || fail "dpkg-deb -I failed"
for field in "Package: recflip" "Version: $version" "Architecture: $arch" "Section: utils" \
             "Priority: optional" "Multi-Arch: foreign"; do
  grep -qx " $field" "$scratch/info" || fail "dpkg-deb -I shows no '$field':"$'\n'"$(cat "$scratch/info")"
done
grep -Eqx ' Depends: .*libc6.*' "$scratch/info" || fail "no Depends on the C library"
grep -Eqx ' Depends: .*libstdc\+\+6.*' "$scratch/info" || fail "no Depends on the shared C++ runtime"

# Files (not directories) with their modes and owners.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' >"$scratch/contents"
expected="-rwxr-xr-x root/root ./usr/bin/recflip
-rw-r--r-- root/root ./usr/share/bash-completion/completions/recflip
-rw-r--r-- root/root ./usr/share/doc/recflip/changelog.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/recflip/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/recflip/copyright
-rw-r--r-- root/root ./usr/share/lintian/overrides/recflip
-rw-r--r-- root/root ./usr/share/man/man1/recflip.1.gz
-rw-r--r-- root/root ./usr/share/zsh/vendor-completions/_recflip"
[ "$(cat "$scratch/contents")" = "$expected" ] ||
  fail "dpkg-deb -c shows"$'\n'"$(cat "$scratch/contents")"$'\n'"expected"$'\n'"$expected"

dpkg -x "$deb" "$scratch/root" || fail "dpkg -x failed"
root="$scratch/root/usr/share"
gzip -dc "$root/man/man1/recflip.1.gz" | cmp -s - "$source/docs/recflip.1" ||
  fail "the packaged manual page differs from docs/recflip.1"
cmp -s "$root/bash-completion/completions/recflip" "$source/completion/recflip.bash" ||
  fail "the packaged bash completion differs from completion/recflip.bash"
gzip -dc "$root/doc/recflip/changelog.gz" | cmp -s - "$source/NEWS" || fail "the packaged changelog.gz is not NEWS"
gzip -dc "$root/doc/recflip/changelog.Debian.gz" | cmp -s - "$source/debian/changelog" ||
  fail "the packaged changelog.Debian.gz is not debian/changelog"

# The copyright file holds the licence's terms word for word.
terms() { tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//'; }
sed -n '/^Permission/,$p' "$source/LICENSE" | terms >"$scratch/terms.licence"
sed -n '/^License: Expat$/,$p' "$root/doc/recflip/copyright" | tail -n +2 | grep '^ ' |
  sed 's/^ \.$//; s/^ //' | terms >"$scratch/terms.copyright"
cmp -s "$scratch/terms.licence" "$scratch/terms.copyright" || fail "the copyright file's terms differ from LICENSE"

program="$scratch/root/usr/bin/recflip"
readelf -S "$program" | grep -q '\.symtab' && fail "the packaged program is not stripped"
check_usage_screen "$program"
echo "lintian -EvIL +pedantic: no error or warning on $(basename "$dsc"), $(basename "$changes"), $(basename "$deb")"
