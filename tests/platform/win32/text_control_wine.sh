#!/usr/bin/env bash
# The Windows text control under Wine on the X server in DISPLAY (run-with-xvfb.sh gives a
# private one), in a fresh prefix: text_control_check draws and reads back, and its pictures
# are turned into PNG beside the other screenshots.
#
# Usage: text_control_wine.sh WINE_DIR PROGRAM [SCREENSHOT_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/wine-prefix.sh"

wine_dir=$1 program=$2
shots=${3:-${TAVRO_SCREENSHOT_DIR:-}}
[ -n "${DISPLAY:-}" ] || { echo "no X display" >&2; exit 1; }

tavro_wine_template "$wine_dir/template"
prefix=$(mktemp -d "$wine_dir/text.XXXXXX")
rm -rf "$prefix"
cp -a "$wine_dir/template" "$prefix"
export WINEPREFIX=$prefix
work=$prefix/drive_c/tavro
mkdir -p "$work/pictures"
cp "$program" "$work/text_control_check.exe"
cleanup() {
  wineserver -k 2>/dev/null
  rm -rf "$prefix"
}
trap cleanup EXIT

wineserver -p </dev/null >/dev/null 2>&1
"$tavro_wine" 'C:\tavro\text_control_check.exe' 'C:\tavro\pictures' >"$work/out.txt" 2>"$work/err.txt" </dev/null
status=$?
tr -d '\r' <"$work/out.txt"
tr -d '\r' <"$work/err.txt" >&2
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  for picture in "$work"/pictures/*.bmp; do
    [ -f "$picture" ] && convert "$picture" "$shots/$(basename "${picture%.bmp}").png"
  done
fi
exit $status
