#!/usr/bin/env bash
# The Debian changelog is the one made from NEWS, and its latest entry is this version's first
# Debian revision.
# Usage: debian_changelog_test.sh SOURCE_DIR VERSION
source "$(dirname "$0")/lib.sh"
source=$1 version=$2

bash "$source/tools/debian_changelog.sh" "$source/NEWS" >"$scratch/changelog" 2>"$scratch/err" ||
  fail "tools/debian_changelog.sh failed: $(cat "$scratch/err")"
diff -u "$source/debian/changelog" "$scratch/changelog" >"$scratch/diff" ||
  fail "debian/changelog is not the one made from NEWS (tools/debian_changelog.sh >debian/changelog):"$'\n'"$(cat "$scratch/diff")"
latest=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
[ "$latest" = "$version-1" ] || fail "the latest Debian version is $latest, not $version-1"
