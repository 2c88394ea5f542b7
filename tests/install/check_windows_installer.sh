#!/usr/bin/env bash
# The Windows installer under Wine on the X server in DISPLAY, as a user meets it: a silent
# install puts the files and registry entries in place, the saver runs from its installed place,
# and a silent uninstall leaves nothing behind; then the same by its pages, driven with keys,
# with a screenshot of each page and the settings question answered Yes.
#
# Usage: check_windows_installer.sh WINE_DIR SETUP KEEPER [SCREENSHOT_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/wine-prefix.sh"

wine_dir=$(realpath -m "$1") setup=$(realpath "$2") keeper_program=$(realpath "$3")
shots=${4:-${TAVRO_SCREENSHOT_DIR:-}}
[ -n "${DISPLAY:-}" ] || { echo "no X display" >&2; exit 1; }

tavro_wine_template "$wine_dir/template"
prefix=$(mktemp -d "$wine_dir/installer.XXXXXX")
rm -rf "$prefix"
cp -a "$wine_dir/template" "$prefix"
export WINEPREFIX=$prefix
work=$prefix/drive_c/tavro-test
mkdir -p "$work"
cp "$setup" "$work/setup.exe"
cp "$keeper_program" "$work/window_keeper.exe"

keeper=
cleanup() {
  [ -n "$keeper" ] && kill "$keeper" 2>/dev/null
  wineserver -k 2>/dev/null
  rm -rf "$prefix"
}
trap cleanup EXIT
wineserver -p </dev/null >/dev/null 2>&1
"$tavro_wine" 'C:\tavro-test\window_keeper.exe' </dev/null >/dev/null 2>&1 &
keeper=$!

system32=$prefix/drive_c/windows/system32
program_files="$prefix/drive_c/Program Files/Tavro"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavro'
settings_key='HKCU\Software\VB and VBA Program Settings\Orvanel Tavro SS'
failures=0
step=

fail() { echo "FAIL [$step] $*" >&2; failures=$((failures + 1)); }
expect() { [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"; }

wine_run() {  # program args...: runs it to its end, output in files
  timeout 60 "$tavro_wine" "$@" >"$work/run.out" 2>"$work/run.err" </dev/null
}

# A key (or a whole subtree) as reg export writes it, in UTF-8; empty when it does not exist.
export_key() {
  rm -f "$work/export.reg"
  wine_run reg export "$1" 'C:\tavro-test\export.reg' /y
  [ -f "$work/export.reg" ] && iconv -f UTF-16LE -t UTF-8 "$work/export.reg" | tr -d '\r'
}
value_of() {  # key name: the value's text as the export shows it, quotes and all
  export_key "$1" | sed -n "s/^\"$2\"=//p"
}

# Every file under C: but the temporary folders, and the registry parts an install touches.
footprint() {
  (cd "$prefix/drive_c" && find . -path '*/[Tt]emp' -prune -o -path ./tavro-test -prune -o -print | sort)
  export_key 'HKCU\Control Panel\Desktop'
  export_key 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  export_key "$settings_key"
}

wait_gone() {  # path: the uninstaller runs on from a copy of itself after its start ends
  for _ in $(seq 1 100); do [ -e "$1" ] || return 0; sleep 0.2; done
  return 1
}

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
wait_window() {  # title: the id of its visible window, or nothing after 20 s
  local id
  for _ in $(seq 1 100); do
    id=$(window_named "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null; }
press() {  # key on the installer's window; no window manager runs here to give it the focus
  local id
  id=$(wait_window "$1") || { fail "no window '$1'"; return 1; }
  xdotool windowfocus --sync "$id" 2>/dev/null
  sleep 0.3
  xdotool key "$2"
}

# ----- Silent install -----
step="silent install"
# Settings of the user's own: a silent uninstall keeps them, the answer Yes removes them.
wine_run reg add "$settings_key\\Settings - General" /v 'Text TotSec' /d 45 /f
before=$(footprint)
wine_run 'C:\tavro-test\setup.exe' /S || fail "setup.exe /S ended with $?"
for file in "$system32/tavro.scr" "$system32/tavroscr.html" "$program_files/uninstall.exe" \
            "$program_files/LICENSE.txt"; do
  [ -f "$file" ] || fail "missing: ${file#"$prefix"/}"
done
[ "$(wc -c <"$system32/tavro.scr")" -lt 1000000 ] || fail "tavro.scr is not stripped"
expect "DisplayName" "$(value_of "$uninstall_key" DisplayName)" '"Tavro Screen Saver"'
expect "DisplayVersion" "$(value_of "$uninstall_key" DisplayVersion)" '"2.0"'
expect "Publisher" "$(value_of "$uninstall_key" Publisher)" '"The Tavro developers"'
expect "DisplayIcon" "$(value_of "$uninstall_key" DisplayIcon)" '"C:\\windows\\system32\\tavro.scr,0"'
expect "UninstallString" "$(value_of "$uninstall_key" UninstallString)" \
  '"\"C:\\Program Files\\Tavro\\uninstall.exe\""'
size=$(value_of "$uninstall_key" EstimatedSize | sed -n 's/^dword://p')
kib=$((16#${size:-0}))
[ "$kib" -ge 600 ] && [ "$kib" -le 1500 ] || fail "EstimatedSize is $kib KiB"
expect "SCRNSAVE.EXE" "$(value_of 'HKCU\Control Panel\Desktop' 'SCRNSAVE.EXE')" \
  '"C:\\windows\\system32\\tavro.scr"'

step="installed saver"
xdotool mousemove 600 300
"$tavro_wine" 'C:\windows\system32\tavro.scr' /s </dev/null >/dev/null 2>&1 &
saver=$!
if wait_window '^Calderin Tavro Main$' >/dev/null; then
  sleep 1
  shot installer-installed-saver
  xdotool key a
  for _ in $(seq 1 50); do kill -0 "$saver" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$saver" 2>/dev/null && { fail "a key did not end the show"; kill "$saver"; }
  wait "$saver" || fail "the show ended with status $?"
else
  fail "the installed tavro.scr /s showed no window"
  kill "$saver" 2>/dev/null
fi

step="silent uninstall"
wine_run "C:\\Program Files\\Tavro\\uninstall.exe" /S || fail "uninstall.exe /S ended with $?"
wait_gone "$program_files" || fail "Program Files\\Tavro is still there"
after=$(footprint)
if [ "$before" != "$after" ]; then
  fail "the uninstall left this behind:"
  diff <(echo "$before") <(echo "$after") | sed -n 's/^>/  /p' >&2
fi

# ----- The same by its pages -----
step="pages"
expect "the settings after a silent uninstall" "$(value_of "$settings_key\\Settings - General" 'Text TotSec')" '"45"'
"$tavro_wine" 'C:\tavro-test\setup.exe' </dev/null >/dev/null 2>&1 &
installer=$!
title='Tavro Screen Saver Setup'
wait_window "$title" >/dev/null || fail "the installer showed no window"
sleep 1; shot installer-1-welcome
press "$title" Return; sleep 1; shot installer-2-licence
press "$title" Return; sleep 1; shot installer-3-components
press "$title" Return
for _ in $(seq 1 50); do [ -f "$program_files/uninstall.exe" ] && break; sleep 0.2; done
sleep 1; shot installer-4-finish
press "$title" Return
for _ in $(seq 1 50); do kill -0 "$installer" 2>/dev/null || break; sleep 0.2; done
kill -0 "$installer" 2>/dev/null && { fail "the installer did not close"; kill "$installer"; }
[ -f "$system32/tavro.scr" ] || fail "the installer by its pages installed no tavro.scr"
expect "SCRNSAVE.EXE by the pages" "$(value_of 'HKCU\Control Panel\Desktop' 'SCRNSAVE.EXE')" \
  '"C:\\windows\\system32\\tavro.scr"'

"$tavro_wine" "C:\\Program Files\\Tavro\\uninstall.exe" </dev/null >/dev/null 2>&1 &
untitle='Tavro Screen Saver Uninstall'
wait_window "$untitle" >/dev/null || fail "the uninstaller showed no window"
sleep 1; shot installer-5-uninstall
press "$untitle" Return
question=$(wait_window '^Tavro Screen Saver Uninstall$') || true
sleep 1; shot installer-6-settings-question
# The question's default button is Yes.
press '^Tavro Screen Saver Uninstall$' Return
wait_gone "$program_files" || fail "the uninstaller by its pages left Program Files\\Tavro"
sleep 1
press "$untitle" Return
expect "the settings after Yes" "$(export_key "$settings_key")" ""
[ -e "$system32/tavro.scr" ] && fail "tavro.scr is still there"
expect "the uninstall entry" "$(export_key "$uninstall_key")" ""

[ "$failures" -eq 0 ] && echo "windows installer: all checks passed" ||
  { echo "windows installer: $failures failures"; exit 1; }
