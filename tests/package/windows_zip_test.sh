#!/usr/bin/env bash
# The Windows zip speaks Windows: tools/windows_zip.sh packs a stand-in program with the texts,
# and the texts are checked as a Windows user meets them: README.txt for Windows, recflip.txt
# made from the manual page without its Linux-only parts and with the Windows examples, both
# plain ASCII with CR LF line ends.
# Usage: windows_zip_test.sh SOURCE_DIR
source "$(dirname "$0")/lib.sh"
source_dir=$1
command -v groff >/dev/null || { echo "SKIP: no groff"; exit 77; }

build="$scratch/build"
mkdir "$build"
printf 'MZ' >"$build/recflip.exe"
zip=$("$source_dir/tools/windows_zip.sh" "$build" 2>"$scratch/zip.err") ||
  fail "windows_zip.sh failed: $(cat "$scratch/zip.err")"
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
folder=$(cd "$scratch/unpacked" && echo recflip-*-win64)
listing=$(files_under "$scratch/unpacked/$folder" | tr '\n' ' ')
[ "$listing" = "LICENSE.txt README.md README.txt recflip.exe recflip.txt " ] ||
  fail "the zip holds: $listing"

readme="$scratch/unpacked/$folder/README.txt" manual="$scratch/unpacked/$folder/recflip.txt"
for text in "$readme" "$manual"; do
  ! LC_ALL=C grep -n '[^[:print:][:space:]]' "$text" | head -3 | grep . ||
    fail "$(basename "$text") is not plain ASCII"
  ! grep -n -v $'\r$' "$text" | head -3 | grep . || fail "$(basename "$text") has lines without CR LF"
done
head -n 1 "$readme" | grep -q "^RECFLIP for Windows" || fail "README.txt is not the Windows one"
for line in "cmd:" "PowerShell:" "-C:1" "-C:2" "README.md"; do
  grep -qF -- "$line" "$readme" || fail "README.txt lacks $line"
done

# Nothing that only Linux has: the terminal device, signals, sessions, locales, error codes,
# the Linux recipes, and the Linux manual's own name.
linux_only='/dev/tty|setsid|LC_ALL|LC_CTYPE|\bSIG[A-Z]+|[Ss]ignal|[Ll]ocale|\(E[A-Z]{3,}|'
linux_only+='ENOSPC|\bsed\b|iconv|ulimit|nohup|man recflip|recflip\(1\)|/tmp'
! tr -d '\r' <"$manual" | grep -n -E "$linux_only" | head -5 | grep . ||
  fail "recflip.txt names what only Linux has"
# The same for phrases, which the text may break or pad anywhere: in its words run together.
linux_phrases='controlling terminal|Ctrl\+\\|character set is not|4096 bytes'
! tr -s '\r\n ' '   ' <"$manual" | grep -o -E "$linux_phrases" | head -5 | grep . ||
  fail "recflip.txt names what only Linux has"
for example in 'set RECFLIP_CONSOLE=none' 'if errorlevel' '$LASTEXITCODE' \
               '[IO.File]::WriteAllText' '.\recflip.exe' 'Notepad' 'code page 437' \
               'recflip -C:1 -D:lists\dir.lst'; do
  grep -qF -- "$example" "$manual" || fail "recflip.txt lacks the Windows example: $example"
done
echo "PASS: $zip"
