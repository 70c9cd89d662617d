#!/usr/bin/env bash
# The manual page lints clean (groff, and mandoc where it is installed), renders with man in an
# ASCII and a UTF-8 locale, fits 80 columns, names the program's version, and lists every error
# number with its message as the program's own error table has it.
# Its date is the release date of that version in NEWS.
# Usage: man_page_test.sh PAGE ERROR_MESSAGES_H ERROR_MESSAGES_CPP VERSION NEWS
source "$(dirname "$0")/lib.sh"
page=$1 numbers_header=$2 messages_source=$3 version=$4 news=$5

groff -man -ww -z "$page" >"$scratch/groff.out" 2>&1 || fail "groff ended with status $?"
[ ! -s "$scratch/groff.out" ] || fail "groff -man -ww -z reported: $(cat "$scratch/groff.out")"
if command -v mandoc >/dev/null; then
  mandoc -T lint "$page" >"$scratch/mandoc.out" 2>&1 || fail "mandoc -T lint reported:"$'\n'"$(cat "$scratch/mandoc.out")"
fi

grep -q "^\.TH RECFLIP 1 .*\"RECFLIP $version\"" "$page" || fail "the .TH line does not name RECFLIP $version"
released=$(sed -n "s/^Version $version, \([0-9-]*\)$/\1/p" "$news")
[ -n "$released" ] || fail "NEWS has no line \"Version $version, DATE\""
dated=$(sed -n 's/^\.TH RECFLIP 1 \([^ ]*\) .*/\1/p' "$page")
[ "$dated" = "$released" ] || fail "the manual page is dated $dated, NEWS releases $version on $released"

for locale in C C.UTF-8; do
  rendered="$scratch/rendered.$locale"
  LC_ALL=$locale MANWIDTH=80 MANPAGER=cat MANOPT= MANROFFOPT= man -l "$page" >"$rendered" 2>"$scratch/man.err" ||
    fail "man -l ended with status $? in locale $locale"
  [ ! -s "$scratch/man.err" ] || fail "man -l in locale $locale reported: $(cat "$scratch/man.err")"
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "FILE FORMATS" "WHERE -C:2 PUTS ITS RECORDS" \
                 SCREENS "EXIT STATUS" ENVIRONMENT FILES DIAGNOSTICS "FILE NAMES" LIMITS \
                 "USING RECFLIP IN SCRIPTS" EXAMPLES BUGS AUTHORS COPYRIGHT "SEE ALSO"; do
    grep -qx -- "$heading" "$rendered" || fail "no section $heading in locale $locale"
  done
  wide=$(LC_ALL=$locale grep -E '^.{81}' "$rendered") || true
  [ -z "$wide" ] || fail "lines wider than 80 columns in locale $locale:"$'\n'"$wide"
done

# Every {kName, "Message"} entry of the error table, with kName's number from the header. The
# internal failures (numbers above 255) have no number a user sees and appear by message only.
count=0
while IFS=$'\t' read -r name message; do
  number=$(sed -n "s/^inline constexpr int $name = \([0-9]*\);.*/\1/p" "$numbers_header")
  [ -n "$number" ] || fail "no number for $name in $numbers_header"
  if [ "$number" -le 255 ]; then entry="$number \"$message\""; else entry="\"$message\""; fi
  grep -qF -- "$entry" "$scratch/rendered.C" || fail "the manual page does not list $entry"
  count=$((count + 1))
done < <(sed -n 's/^ *{\(k[A-Za-z]*\), "\([^"]*\)"},.*/\1\t\2/p' "$messages_source")
[ "$count" -ge 19 ] || fail "read only $count entries of the error table from $messages_source"
