#!/usr/bin/env bash
# The Windows settings dialog, driven as a user drives it: tavro.scr /c under Wine on the X server
# in DISPLAY (run-with-xvfb.sh gives a private one), real clicks and keys from xdotool on controls
# that dialog_probe finds by asking the dialog, and the registry read back after every scenario.
#
# Usage: settings_dialog_wine.sh WINE_DIR PROGRAM PROBE KEEPER HELP_DOCUMENT [SCREENSHOT_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/wine-prefix.sh"

wine_dir=$(realpath -m "$1") program=$(realpath "$2") probe_program=$(realpath "$3")
keeper_program=$(realpath "$4") help_document=$(realpath "$5")
shots=${6:-${TAVRO_SCREENSHOT_DIR:-}}
[ -n "${DISPLAY:-}" ] || { echo "no X display" >&2; exit 1; }

tavro_wine_template "$wine_dir/template"
prefix=$(mktemp -d "$wine_dir/dialog.XXXXXX")
rm -rf "$prefix"
cp -a "$wine_dir/template" "$prefix"
export WINEPREFIX=$prefix
work=$prefix/drive_c/tavro
stranger=$prefix/drive_c/stranger
mkdir -p "$work" "$stranger"
cp "$program" "$work/tavro.scr"
cp "$probe_program" "$work/dialog_probe.exe"
cp "$keeper_program" "$work/window_keeper.exe"
cp "$help_document" "$work/tavroscr.html"
# A document of the same name in the folder the dialog is started from must never be opened.
echo "<html>not ours</html>" >"$stranger/tavroscr.html"

keeper=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$keeper" ] && kill "$keeper" 2>/dev/null
  wineserver -k 2>/dev/null
  rm -rf "$prefix"
}
trap cleanup EXIT

wineserver -p </dev/null >/dev/null 2>&1
"$tavro_wine" 'C:\tavro\window_keeper.exe' </dev/null >/dev/null 2>&1 &
keeper=$!

app='HKCU\Software\VB and VBA Program Settings\Orvanel Tavro SS'
failures=0
scenario=

# ----- Helpers -----

fail() {
  echo "FAIL [$scenario] $*" >&2
  failures=$((failures + 1))
}

expect() {  # description actual expected
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

probe() {
  "$tavro_wine" 'C:\tavro\dialog_probe.exe' "$@" >"$work/probe.out" 2>/dev/null </dev/null
  local status=$?
  tr -d '\r' <"$work/probe.out"
  return $status
}

# Reads one control into: visible enabled left top width height state text.
control() {
  local line
  line=$(probe controls | awk -v n="$1" '$1 == n')
  [ -n "$line" ] || { fail "no control $1"; visible=0 enabled=0 left=0 top=0 width=0 height=0 state=0 text=; return 1; }
  read -r _ visible enabled left top width height state text <<<"$line"
}

# Clicks a control at a fraction of its width and height (the middle by default).
click() {
  control "$1" || return
  local x y
  x=$(awk -v l="$left" -v w="$width" -v f="${2:-0.5}" 'BEGIN { print int(l + w * f) }')
  y=$(awk -v t="$top" -v h="$height" -v f="${3:-0.5}" 'BEGIN { print int(t + h * f) }')
  xdotool mousemove "$x" "$y" click --repeat "${4:-1}" --delay 80 1
  sleep 0.3
}

keys() {
  xdotool key --delay 60 "$@"
  sleep 0.3
}

typed() {
  xdotool type --delay 60 "$1"
  sleep 0.3
}

store() {  # section key value
  "$tavro_wine" reg add "$app\\$1" /v "$2" /d "$3" /f </dev/null >/dev/null 2>&1
}

# Every stored value, as "section|key=value" lines in registry.txt.
read_registry() {
  rm -f "$work/settings.reg" "$work/registry.txt"
  "$tavro_wine" reg export "$app" 'C:\tavro\settings.reg' /y </dev/null >/dev/null 2>&1
  [ -f "$work/settings.reg" ] || { : >"$work/registry.txt"; return; }
  iconv -f UTF-16LE -t UTF-8 "$work/settings.reg" | tr -d '\r' | awk '
    /^\[/ { section = $0; sub(/^.*\\/, "", section); sub(/\]$/, "", section); next }
    /^"/ { line = $0; sub(/^"/, "", line); key = line; sub(/"=.*$/, "", key)
           value = line; sub(/^[^=]*="/, "", value); sub(/"$/, "", value); gsub(/\\\\/, "\\", value)
           print section "|" key "=" value }' >"$work/registry.txt"
}

stored() {  # section key: the value, or <missing>
  awk -v k="$1|$2=" 'index($0, k) == 1 { print substr($0, length(k) + 1); found = 1; exit }
    END { if (!found) print "<missing>" }' "$work/registry.txt"
}

# The dialog saves inside its own process; a value may take a moment to show in the registry.
expect_stored() {  # section key expected
  local got
  for _ in 1 2 3 4 5 6; do
    read_registry
    got=$(stored "$1" "$2")
    [ "$got" = "$3" ] && return 0
    sleep 0.3
  done
  fail "stored $1/$2: got '$got', expected '$3'"
}

# Waits up to three seconds for a control's field (visible enabled left top width height state
# text) to show the expected value.
expect_control() {  # description name field expected
  local got
  for _ in $(seq 1 15); do
    control "$2" || return
    got=${!3}
    [ "$got" = "$4" ] && return 0
    sleep 0.2
  done
  fail "$1: got '$got', expected '$4'"
}

open_dialog() {  # [argument]
  (cd "$stranger" && exec "$tavro_wine" 'C:\tavro\tavro.scr' "${1:-/c}" </dev/null \
    >"$work/program.out" 2>"$work/program.err") &
  program_pid=$!
  for _ in $(seq 1 150); do
    probe window >/dev/null && { sleep 0.5; return 0; }
    sleep 0.2
  done
  fail "the dialog did not open"
  return 1
}

# Waits for the program to end after OK, Cancel or the close box.
expect_closed() {
  for _ in $(seq 1 100); do
    kill -0 "$program_pid" 2>/dev/null || { program_pid=; return 0; }
    sleep 0.1
  done
  fail "the dialog is still open"
  kill "$program_pid" 2>/dev/null
  program_pid=
}

tab() {
  click "tab$1"
}

begin() {
  scenario=$1
  echo "== $scenario"
  "$tavro_wine" reg delete "$app" /f </dev/null >/dev/null 2>&1
  rm -f "$work/opened.txt"
}

screenshot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  local line
  line=$(probe window) || return 0
  read -r _ x y w h _ <<<"$line"
  xdotool mousemove 0 0  # no tool tip in the picture
  sleep 0.3
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$1"
}

# ----- Scenarios -----

begin "the frame as designed, and OK at once writes only the application record"
open_dialog
read -r _ _ _ _ _ _ client_w client_h _ <<<"$(probe window)"
expect "client size at 96 DPI" "${client_w}x${client_h}" "404x342"
# Centred on the 1280 x 720 screen by its outer size, border and caption included.
read -r _ dialog_left dialog_top dialog_w dialog_h _ <<<"$(probe window)"
for axis in "left $dialog_left $(( (1280 - dialog_w) / 2 ))" "top $dialog_top $(( (720 - dialog_h) / 2 ))"; do
  read -r name got want <<<"$axis"
  [ $((got - want)) -ge -1 ] && [ $((got - want)) -le 1 ] ||
    fail "dialog $name is $got, centred by its ${dialog_w}x${dialog_h} outer size is $want"
done
expect "title" "$(probe window | sed 's/.*title \[\(.*\)\] owner.*/\1/')" "  Screen Saver Settings"
expect "tab count" "$(probe controls | grep -c '^tab[0-3] ')" 4
control cmdOk; expect "OK at 96 DPI" "${width}x${height}" "65x23"
expect_control "General selected at load" SSTab state 0
expect_control "Apply disabled at load" cmdApply enabled 0
expect_control "unit list shows seconds" cboChgText text "second(s)"
control lblEmailtxt
case "$text" in *"e-|mail"*) fail "a line breaks inside e-mail: $text" ;; esac
# Every control of a frame lies inside its border, below the caption on its top line.
probe controls >"$work/controls.txt"
for pair in fraColor:chkBlue,chkGreen,chkRed,chkWhite,chkYellow,chkCyan,chkMagenta \
  fraRot:lblSlow,sldSpeed,lblFast fraRes:optRes0,optRes1,optRes2 fraSys:lblInfo \
  fraEmail:lblEmailtxt,lblEmail; do
  frame=${pair%%:*} children=${pair#*:}
  for child in ${children//,/ }; do
    inside=$(awk -v f="$frame" -v c="$child" '
      $1 == f { fl = $4; ft = $5; fr = $4 + $6; fb = $5 + $7 }
      $1 == c { cl = $4; ct = $5; cr = $4 + $6; cb = $5 + $7 }
      END { print (cl > fl + 1 && cr < fr - 1 && ct > ft + 6 && cb < fb - 1) ? "inside" : "touches" }
    ' "$work/controls.txt")
    expect "$child in $frame" "$inside" inside
  done
done
screenshot dialog_wine_general.png
tab 1; screenshot dialog_wine_advanced.png
for _ in $(seq 1 15); do control lblInfo; [ "$text" != "Info" ] && break; sleep 0.2; done
[ "$text" != "Info" ] || fail "the system summary was not filled"
tab 2; screenshot dialog_wine_support.png
tab 3; screenshot dialog_wine_about.png
expect_control "Apply disabled on About" cmdApply enabled 0
click cmdOk
expect_closed
read_registry
expect_stored "App General" Version 2.0
expect_stored "App General" "App Path" 'C:\tavro'
expect_stored "Settings - General" "Text TotSec" "<missing>"
expect_stored "Settings - Advanced" Speed "<missing>"

begin "an Advanced tab never shown is neither read nor written"
store "Settings - Advanced" Speed 3
open_dialog
click chkWhite
expect_control "Apply enabled by an edit" cmdApply enabled 1
click cmdOk
expect_closed
read_registry
expect_stored "Settings - General" White 1
expect_stored "Settings - Advanced" Speed 3
expect_stored "Settings - Advanced" Viewport "<missing>"

begin "Apply writes the tab showing, OK every changed tab"
open_dialog
click chkWhite
tab 1
expect_control "the first visit marks nothing" cmdApply enabled 0
expect_control "slider loaded at 9" sldSpeed state 901
click sldSpeed 0.3
expect_control "slider one step slower" sldSpeed state 801
expect_control "Apply enabled by the slider" cmdApply enabled 1
tab 0
click cmdApply
expect_control "Apply greyed after Apply" cmdApply enabled 0
read_registry
expect_stored "Settings - General" White 1
expect_stored "Settings - Advanced" Speed "<missing>"
tab 1
expect_control "Advanced still changed" cmdApply enabled 1
tab 2; expect_control "Apply disabled on Support" cmdApply enabled 0
tab 3; expect_control "Apply disabled on About" cmdApply enabled 0
keys Return
expect_closed
read_registry
expect_stored "Settings - Advanced" Speed 8
expect_stored "Settings - Advanced" Reduce 1
expect_stored "Settings - Advanced" Viewport 2

begin "Cancel, Escape and the close box keep only what was applied"
open_dialog
click chkWhite
click cmdApply
click chkRed
keys Escape
expect_closed
read_registry
expect_stored "Settings - General" White 1
expect_stored "Settings - General" Red 1
open_dialog
click chkBlue
click cmdCancel
expect_closed
open_dialog
click chkBlue
keys alt+F4
expect_closed
read_registry
expect_stored "Settings - General" Blue 1

begin "the unit switch, and the up-down's stops"
open_dialog
click cboChgText        # opens the list
keys Escape             # closes it unchanged
typed "m5"
expect_control "typing reaches no closed list" cboChgText state 0
click txtChgText
typed "99"
expect_control "typing reaches no number box" txtChgText text 30
keys Up Up
expect_control "arrow keys in the box step it" txtChgText text 40
keys Down
expect_control "and back" txtChgText text 35
click udText 0.5 0.25 8
expect_control "up stops at 60 seconds" txtChgText text 60
click udText 0.5 0.75 20
expect_control "down stops at 5 seconds" txtChgText text 5
click cboChgText; keys Escape; keys Down
expect_control "Down chooses minutes" cboChgText text "minutes(s)"
expect_control "a new unit starts at 1" txtChgText text 1
keys Up
expect_control "back in seconds at 5" txtChgText text 5
keys Down
click udText 0.5 0.25 35
expect_control "up stops at 30 minutes" txtChgText text 30
click cmdApply
read_registry
expect_stored "Settings - General" "Text Sec" 30
expect_stored "Settings - General" "Text Min Idx" 1
expect_stored "Settings - General" "Text TotSec" 1800
click cmdCancel
expect_closed

begin "typing into an open list changes nothing, Ctrl+Page Down switches tabs without touching it"
open_dialog
tab 1
click cboReduce         # the list is open now
typed "6"
keys Return
expect_control "typing into the open list" cboReduce state 1
expect_control "nothing marked" cmdApply enabled 0
click cbo3DEffect; keys Escape
keys ctrl+Next
expect_control "Ctrl+Page Down shows Support" SSTab state 2
keys ctrl+shift+Tab ctrl+Prior
expect_control "back to General" SSTab state 0
keys ctrl+Tab
expect_control "the list kept its value" cbo3DEffect state 7
click cboReduce; keys Down Return
expect_control "choosing from the list" cboReduce state 2
click cmdOk
expect_closed
read_registry
expect_stored "Settings - Advanced" Reduce 2

begin "Tab walks the tab row, the page in reading order, then the buttons"
open_dialog
tab 0
walk=$(probe focus)
for _ in $(seq 1 15); do keys Tab; walk="$walk $(probe focus)"; done
expect "Tab order" "$walk" "SSTab txtChgText cboChgText chkBlue chkGreen chkRed chkWhite chkYellow chkCyan chkMagenta txtChgCol cboChgColor cmdGenDef cmdHelp cmdOk cmdCancel"
keys Tab
expect "Apply greyed is no stop" "$(probe focus)" SSTab
keys shift+Tab
expect "Shift+Tab goes back" "$(probe focus)" cmdCancel
tab 1
keys Tab
expect "first stop of Advanced" "$(probe focus)" cbo3DEffect
keys shift+Tab
expect "back to the tab row" "$(probe focus)" SSTab
keys Escape
expect_closed

begin "clearing the last colour checks Blue"
open_dialog
for box in chkBlue chkGreen chkRed chkYellow chkCyan chkMagenta; do click "$box"; done
for box in chkBlue chkGreen chkRed chkWhite chkYellow chkCyan chkMagenta; do
  expect_control "$box after clearing all" "$box" state "$([ "$box" = chkBlue ] && echo 1 || echo 0)"
done
click chkBlue
expect_control "Blue stays on" chkBlue state 1
click cmdOk
expect_closed
read_registry
expect_stored "Settings - General" Blue 1
expect_stored "Settings - General" Magenta 0

begin "Get Defaults on both tabs"
store "Settings - General" White 1
store "Settings - General" "Color Min Idx" 1
store "Settings - General" "Color Sec" 2
store "Settings - General" "Color TotSec" 120
store "Settings - Advanced" Viewport 4
store "Settings - Advanced" "Auto Res" 1
open_dialog
expect_control "stored count" txtChgCol text 2
click cmdGenDef
expect_control "unit back to seconds" cboChgColor state 0
expect_control "count back to 30" txtChgCol text 30
expect_control "White cleared" chkWhite state 0
tab 1
expect_control "stored size" cboScreenSiz state 4
expect_control "stored resolution" optRes1 state 1
click cmdAdvDef
expect_control "default size" cboScreenSiz text "70% of Screen"
expect_control "default resolution" optRes0 state 1
expect_control "default effect" cbo3DEffect text "Rotate XYZ and Med Zoom"
expect_control "default speed" sldSpeed state 901
click cmdOk
expect_closed
read_registry
expect_stored "Settings - Advanced" Viewport 2
expect_stored "Settings - Advanced" "Auto Res" 0
expect_stored "Settings - General" "Color TotSec" 30
expect_stored "Settings - General" White 0

begin "values the controls refuse: Get Defaults works and a save keeps what was stored"
store "Settings - General" "Text Min Idx" 2
store "Settings - Advanced" Speed 12
store "Settings - Advanced" Viewport 3
store "Settings - Advanced" "3D Effect" 5
store "Settings - Advanced" Reduce 4
store "Settings - Advanced" "Auto Res" 1
open_dialog
expect_control "refused unit shows seconds" cboChgText text "second(s)"
tab 1
expect_control "later keys still read" cbo3DEffect state 5
click sldSpeed 0.3
click cmdApply
read_registry
expect_stored "Settings - Advanced" Speed 8
expect_stored "Settings - Advanced" Viewport 3
expect_stored "Settings - Advanced" "3D Effect" 5
expect_stored "Settings - Advanced" Reduce 4
expect_stored "Settings - Advanced" "Auto Res" 1
click cmdAdvDef
tab 0
click cmdGenDef
expect_control "General defaults after a refused unit" txtChgText text 30
click cmdOk
expect_closed
read_registry
expect_stored "Settings - General" "Text Min Idx" 0
expect_stored "Settings - Advanced" Viewport 2

begin "Help opens the document beside the program, the links their addresses"
for key in 'HKLM\Software\Classes\https\shell\open\command' \
  'HKLM\Software\Classes\mailto\shell\open\command' \
  'HKLM\Software\Classes\tavrotest.html\shell\open\command'; do
  "$tavro_wine" reg add "$key" /ve /d '"C:\tavro\dialog_probe.exe" record C:\tavro\opened.txt "%1"' /f \
    </dev/null >/dev/null 2>&1
done
"$tavro_wine" reg add 'HKLM\Software\Classes\.html' /ve /d tavrotest.html /f </dev/null >/dev/null 2>&1
open_dialog
click cmdHelp
tab 2
opened_lines() {
  for _ in $(seq 1 100); do [ "$(wc -l <"$work/opened.txt" 2>/dev/null)" = "$1" ] && return; sleep 0.1; done
}
opened_lines 1
click lblWeb
opened_lines 2
click lblEmail
opened_lines 3
tab 2                   # the focus on the tab row; the links are the page's Tab stops
keys Tab
expect "Tab reaches the home-page link" "$(probe focus)" lblWeb
keys Return
opened_lines 4
tab 2                   # the handler the shell started took the activation
keys Tab Tab
expect "then the mail link" "$(probe focus)" lblEmail
keys space
opened_lines 5
opened=$(tr -d '\r' <"$work/opened.txt" 2>/dev/null)
expect "opened" "$opened" 'C:\tavro\tavroscr.html
https://www.example.com/tavro
mailto:support@example.com?Subject=Tavro%20Screen%20Saver
https://www.example.com/tavro
mailto:support@example.com?Subject=Tavro%20Screen%20Saver'
rm -f "$work/tavroscr.html"
click cmdHelp
box=$(probe box) || fail "no message box for a missing help document"
case "$box" in *"could not be found"*) ;; *) fail "message box: $box" ;; esac
keys Return
probe box >/dev/null && fail "the message box stayed open"
click cmdCancel
expect_closed
cp "$help_document" "$work/tavroscr.html"

begin "/c:HWND belongs to that window"
"$tavro_wine" 'C:\tavro\dialog_probe.exe' host 'C:\tavro\host.txt' </dev/null >/dev/null 2>&1 &
host_pid=$!
for _ in $(seq 1 100); do [ -s "$work/host.txt" ] && break; sleep 0.1; done
host=$(tr -d '\r\n' <"$work/host.txt")
open_dialog "/c:$host"
window=$(probe window)
expect "owner" "$(sed 's/.* owner \([0-9]*\) .*/\1/' <<<"$window")" "$host"
expect "owner disabled" "$(sed 's/.*owner_enabled \([01]\).*/\1/' <<<"$window")" 0
click cmdCancel
expect_closed
expect "owner enabled again" "$(probe enabled "$host")" 1
kill "$host_pid" 2>/dev/null

begin "/c alone has an owner of its own that stays hidden"
open_dialog
window=$(probe window)
expect "hidden owner" "$(sed 's/.*owner_visible \([01]\).*/\1/' <<<"$window")" 0
[ "$(sed 's/.* owner \([0-9]*\) .*/\1/' <<<"$window")" != 0 ] || fail "no owner keeps it off the task bar"
click cmdCancel
expect_closed

begin "/c: naming no window opens the dialog on its own"
open_dialog "/c:99999"
window=$(probe window)
expect "hidden owner" "$(sed 's/.*owner_visible \([01]\).*/\1/' <<<"$window")" 0
keys Escape
expect_closed

begin "sizes follow the screen's DPI"
"$tavro_wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
  </dev/null >/dev/null 2>&1
open_dialog
read -r _ _ _ _ _ _ client_w client_h _ <<<"$(probe window)"
expect "client size at 144 DPI" "${client_w}x${client_h}" "606x512"
control cmdOk; expect "OK at 144 DPI" "${width}x${height}" "97x35"
screenshot dialog_wine_general_144dpi.png
tab 1; screenshot dialog_wine_advanced_144dpi.png
keys Escape
expect_closed
"$tavro_wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
  </dev/null >/dev/null 2>&1

begin "a move to a monitor of another DPI lays the form out again"
open_dialog
tab 1
probe dpi 144 >/dev/null || fail "the DPI change could not be sent"
read -r _ _ _ _ _ _ client_w client_h _ <<<"$(probe window)"
expect "client size after the change" "${client_w}x${client_h}" "606x512"
control cmdOk; expect "OK after the change" "${width}x${height}" "97x35"
read -r _ dialog_x _ dialog_w _ <<<"$(probe window)"
control lblMainTitle
title_offset=$((left + width / 2 - dialog_x - dialog_w / 2))
[ "$title_offset" -ge -3 ] && [ "$title_offset" -le 3 ] ||
  fail "the title is $title_offset pixels off the middle"
screenshot dialog_wine_advanced_dpi_change.png
probe dpi 96 >/dev/null
read -r _ _ _ _ _ _ client_w client_h _ <<<"$(probe window)"
expect "client size back at 96 DPI" "${client_w}x${client_h}" "404x342"
click sldSpeed 0.3
expect_control "the slider still answers" sldSpeed state 801
click cmdOk
expect_closed
expect_stored "Settings - Advanced" Speed 8

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "every check passed"
