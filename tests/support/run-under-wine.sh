#!/usr/bin/env bash
# CTest's emulator for cross-built Windows programs: run-under-wine.sh WINE_DIR PROGRAM ARGS...
# Runs PROGRAM in a prefix of its own under WINE_DIR (a copy of the template made there once),
# so unit tests never touch the user's ~/.wine. Output goes to files and back, never through a
# pipe: Wine's services keep a pipe open long after the program has ended.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-prefix.sh"
wine_dir=$1
shift
tavro_wine_template "$wine_dir/template"
prefix=$wine_dir/unit
(
  flock 9
  [ -f "$prefix/.tavro-ready" ] || { rm -rf "$prefix" && cp -a "$wine_dir/template" "$prefix"; }
) 9>"$prefix.lock"
export WINEPREFIX=$prefix
unset DISPLAY WAYLAND_DISPLAY
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
# A test program always says something; one that ended in failure having written nothing never
# ran (Wine, under a loaded machine, now and then fails to start it), so it is started again.
for attempt in 1 2 3; do
  "$tavro_wine" "$@" >"$out" 2>"$err" </dev/null
  status=$?
  [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -eq 3 ] && break
  echo "run-under-wine: $1 ended with status $status and no output; starting it again" >&2
done
# Windows programs end their lines with CR LF.
tr -d '\r' <"$out"
tr -d '\r' <"$err" >&2
exit $status
