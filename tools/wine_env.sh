#!/usr/bin/env bash
# A private, quiet wine for running the Windows program and its tests here.
#
#   source tools/wine_env.sh && wine_env_begin   ... wine commands ...   wine_env_end
#   tools/wine_env.sh COMMAND [ARGS...]          runs one command in such a set-up
#
# wine_env_begin makes a prefix of its own in a temporary directory (about 10 s), with the
# debugger off so that a crash ends with its exception code (wine's debugger would end it with 0),
# and keeps one wineserver running for every wine command until wine_env_end stops it and removes
# the prefix. LC_ALL is unset: under C it mangles the characters of arguments beyond ASCII.

wine_env_begin() {
  export LANG=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset LC_ALL
  [ ! -d /usr/lib/wine ] || [ -x /usr/lib/wine/wine64-preloader ] ||
    echo "wine_env: wine64-preloader is not installed; wine will now and then fail to start" >&2
  WINE_ENV_DIR=$(mktemp -d "${TMPDIR:-/tmp}/recflip-wine.XXXXXX") || return 1
  export WINE_ENV_DIR WINEPREFIX=$WINE_ENV_DIR/prefix
  mkdir "$WINEPREFIX" || return 1
  # The server first: every later command, wineboot included, then uses this one.
  wineserver -p || return 1
  wineboot -i >"$WINE_ENV_DIR/wineboot.log" 2>&1 || { cat "$WINE_ENV_DIR/wineboot.log" >&2; return 1; }
  local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
  wine reg add "$key" /v Auto /t REG_SZ /d 0 /f >/dev/null 2>&1 &&
    wine reg add "$key" /v Debugger /t REG_SZ /d '' /f >/dev/null 2>&1 || {
    echo "wine_env: the debugger could not be turned off" >&2
    return 1
  }
}

wine_env_end() {
  [ -n "${WINE_ENV_DIR:-}" ] || return 0
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$WINE_ENV_DIR"
  unset WINE_ENV_DIR WINEPREFIX
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  if [ $# -eq 0 ]; then
    echo "usage: tools/wine_env.sh COMMAND [ARGS...]   (or source it and call wine_env_begin)" >&2
    exit 2
  fi
  wine_env_begin || { wine_env_end; exit 1; }
  trap wine_env_end EXIT
  "$@"
  exit
fi
