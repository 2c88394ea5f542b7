#!/usr/bin/env bash
# The README's show without a lock: the real xss-lock runs "tavro /s" when the X server's screen
# saver starts after its idle time, and the show ends at a movement of the mouse.
# Exit 77 means skipped.
set -euo pipefail
build=$1
source_dir=$2
command -v xss-lock >/dev/null || { echo "skipped: no xss-lock (scripts/packages.txt lists it)"; exit 77; }
grep -q '`xss-lock -- tavro /s`' "$source_dir/README.md" ||
  { echo "the README gives no 'xss-lock -- tavro /s'"; exit 1; }

work=$(mktemp -d)
watcher=
cleanup() {
  if [ -n "$watcher" ]; then kill "$watcher" 2>/dev/null || true; wait "$watcher" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"
tavro="$build/tavro"

xdotool mousemove 10 10
# Without logind (as here) xss-lock only warns; the X server's screen saver still drives it.
xss-lock -- "$tavro" /s >"$work/xss-lock.log" 2>&1 &
watcher=$!
sleep 0.5
xset s 2 0
# xss-lock starts it detached, so it is known by the home this test gave it.
ours() {
  local pid
  for pid in $(pgrep -f "^$tavro /s" || true); do
    tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$HOME" && { echo "$pid"; return; }
  done
  # Other tests' savers run from the same build at the same time: finding none of ours is no
  # failure of this function, which under set -e would end the script.
  return 0
}
saver=
for _ in $(seq 1 50); do
  saver=$(ours)
  [ -n "$saver" ] && break
  sleep 0.2
done
[ -n "$saver" ] || { echo "xss-lock ran no tavro /s; its log:"; cat "$work/xss-lock.log"; exit 1; }
echo "ok: xss-lock runs tavro /s after the idle time"
sleep 2
kill -0 "$saver" 2>/dev/null || { echo "the show ended by itself"; exit 1; }
# The first movement only takes the pointer's place; the next one ends the show.
xdotool mousemove 200 200
sleep 0.5
xdotool mousemove 300 300
for _ in $(seq 1 30); do kill -0 "$saver" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$saver" 2>/dev/null; then echo "the show kept running after the mouse moved"; exit 1; fi
echo "ok: the show ends when the mouse moves"
