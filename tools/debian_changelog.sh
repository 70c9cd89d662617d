#!/usr/bin/env bash
# Writes the Debian changelog made from NEWS to standard output: one entry for each version,
# newest first, with the version's items as NEWS has them and its date.
#   tools/debian_changelog.sh >debian/changelog
# Usage: debian_changelog.sh [NEWS]
set -euo pipefail
news=${1:-"$(dirname "$0")/../NEWS"}
maintainer="RECFLIP developers <developers@recflip.example>"

entry() {  # VERSION DATE, the items in the array items
  [ ${#items[@]} -gt 0 ] || { echo "NEWS: version $1 lists no change" >&2; exit 1; }
  [ -z "$first" ] && echo
  first=
  echo "recflip ($1-1) unstable; urgency=medium"
  echo
  printf '%s\n' "${items[@]}"
  echo
  echo " -- $maintainer  $(LC_ALL=C date -u -R -d "$2")"
}

first=yes version='' items=()
while IFS= read -r line; do
  if [[ $line =~ ^Version\ ([0-9][0-9.]*),\ ([0-9]{4}-[0-9]{2}-[0-9]{2})$ ]]; then
    [ -z "$version" ] || entry "$version" "$date"
    version=${BASH_REMATCH[1]} date=${BASH_REMATCH[2]} items=()
  elif [ -n "$version" ] && [[ $line == "  "* ]]; then
    items+=("$line")
  fi
done <"$news"
[ -n "$version" ] || { echo "NEWS names no version" >&2; exit 1; }
entry "$version" "$date"
