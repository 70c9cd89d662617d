#!/usr/bin/env bash
# "list": the dist target makes RELEASE.tar.gz in seconds, holding under RELEASE/ exactly the
# files that git tracks. "build": that tarball, unpacked elsewhere, configures, builds (warnings
# as errors) and passes the tests that need no second build. Exits 77 (skipped) where SOURCE_DIR
# is not a git checkout of its own, as in the unpacked release.
# Usage: source_release_test.sh list|build CMAKE BUILD_DIR SOURCE_DIR RELEASE GENERATOR
source "$(dirname "$0")/lib.sh"
mode=$1 cmake=$2 build=$3 source=$4 release=$5 generator=$6
command -v git >/dev/null || { echo "git is not installed (apt-get install git)"; exit 77; }
top=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null) || true
[ "$top" = "$(realpath "$source")" ] || { echo "$source is not a git checkout of its own"; exit 77; }

tarball="$build/$release.tar.gz"
if [ "$mode" = list ]; then
  rm -f "$tarball"
  begun=$SECONDS
  "$cmake" --build "$build" --target dist >"$scratch/release.log" 2>&1 ||
    fail "the dist target failed:"$'\n'"$(cat "$scratch/release.log")"
  [ $((SECONDS - begun)) -le 10 ] || fail "the source release took $((SECONDS - begun)) s"
  [ -f "$tarball" ] || fail "dist made no $tarball"

  tar -tzf "$tarball" >"$scratch/entries" || fail "$tarball is not a sound tar.gz file"
  outside=$(grep -v "^$release/" "$scratch/entries") || true
  [ -z "$outside" ] || fail "entries outside $release/:"$'\n'"$(head -n 5 <<<"$outside")"
  grep -v '/$' "$scratch/entries" | sed "s|^$release/||" | LC_ALL=C sort >"$scratch/released"
  git -C "$source" ls-files | LC_ALL=C sort >"$scratch/tracked"
  diff -u "$scratch/tracked" "$scratch/released" >"$scratch/diff" ||
    fail "the release's files differ from git ls-files (- tracked only, + released only):"$'\n'"$(head -n 30 "$scratch/diff")"
  echo "$(wc -l <"$scratch/released") files in $tarball"
  exit
fi

[ -f "$tarball" ] || fail "no $tarball"

# The tests that run the program as an ordinary user need to reach it.
chmod 755 "$scratch"
mkdir "$scratch/unpacked"
tar -xzf "$tarball" -C "$scratch/unpacked"
tree="$scratch/build"
"$cmake" -S "$scratch/unpacked/$release" -B "$tree" -G "$generator" -DRECFLIP_WERROR=ON \
  >"$scratch/configure.log" 2>&1 || fail "configuring the release failed:"$'\n'"$(cat "$scratch/configure.log")"
nice -n 15 "$cmake" --build "$tree" >"$scratch/build.log" 2>&1 ||
  fail "building the release failed:"$'\n'"$(grep -B2 -A12 -m3 'error\|FAILED' "$scratch/build.log")"
(cd "$tree" && nice -n 15 ctest -LE slow -j "$(nproc)" --output-on-failure) >"$scratch/ctest.log" 2>&1 ||
  fail "the release's tests failed:"$'\n'"$(grep -A30 'tests failed' "$scratch/ctest.log")"
grep -E '^[0-9]+% tests passed' "$scratch/ctest.log"
