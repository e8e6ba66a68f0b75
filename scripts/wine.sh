#!/usr/bin/env bash
# Runs a Windows program under wine64 quietly: no debug channels, no Mono or Gecko prompt.
# WINEPREFIX names the prefix (scripts/windows-tests.sh makes a private one per run).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
exec /usr/lib/wine/wine64 "$@"
