#!/bin/sh
# Starts the Windows program under wine as a user starts recflip.exe, with these arguments: the
# end-to-end tests run it as RECFLIP_BINARY. The program is RECFLIP_EXE, or build/windows's.
# Run inside tools/wine_env.sh's set-up, so that every run shares one quiet, prepared wine.
exec wine "${RECFLIP_EXE:-$(dirname "$0")/../build/windows/recflip.exe}" "$@"
