#!/usr/bin/env bash
# Builds the Debian source and binary packages as a packager does: the source release (the files
# that git tracks) without debian/ becomes the upstream tarball, is unpacked with debian/ added,
# and dpkg-buildpackage -us -uc runs in it, tests included. Everything lands in OUT_DIR (build/debian): recflip_VERSION-1.dsc, its
# .orig.tar.gz and .debian.tar.xz, recflip_VERSION-1_ARCH.deb and the .changes.
# Usage: tools/debian_package.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/debian}

missing=()
command -v git >/dev/null || missing+=(git)
command -v dpkg-buildpackage >/dev/null || missing+=(dpkg-dev)
command -v dh >/dev/null || missing+=(debhelper)
if [ ${#missing[@]} -gt 0 ]; then
  echo "debian_package.sh needs these packages: ${missing[*]} (apt-get install ${missing[*]})" >&2
  exit 1
fi
dpkg-checkbuilddeps || { echo "install the build dependencies above (apt-get build-dep ./)" >&2; exit 1; }

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
rm -rf "$out"
mkdir -p "$out"
cmake -DSOURCE_DIR="$PWD" -DPREFIX="recflip-$upstream" -DOUTPUT="$out/recflip_$upstream.orig.tar.gz" \
  -DEXCLUDE=debian -P cmake/SourceRelease.cmake
tar -xzf "$out/recflip_$upstream.orig.tar.gz" -C "$out"
git ls-files -z debian | xargs -0 cp --parents -t "$out/recflip-$upstream"
(cd "$out/recflip-$upstream" && dpkg-buildpackage -us -uc -Jauto)
echo "Debian packages in $out:"
ls "$out" | grep -v "^recflip-$upstream$"
