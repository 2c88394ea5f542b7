#!/usr/bin/env bash
# Runs Tavro under the real mate-screensaver on this X server, the way a MATE user has it: the
# install tree's applications/screensavers/tavro.desktop is the theme, chosen as the one saver,
# the daemon is told to activate, and the test checks that it runs the entry's Exec line in its
# own window, with the settings "tavro /c" stored (green alone here), and ends it when the
# screen wakes. MATE runs only programs of its own folder and XScreenSaver's hack folder, so the
# hack's link is put into /usr/libexec/xscreensaver for the run (and anything there before is put
# back afterwards): it runs only where that is wanted, in CI or with TAVRO_TEST_PACKAGE=1.
# Exit 77 means skipped.
set -euo pipefail
build=$1
if [ -z "${CI:-}" ] && [ "${TAVRO_TEST_PACKAGE:-}" != 1 ]; then
  echo "skipped: puts the hack into /usr/libexec/xscreensaver; set TAVRO_TEST_PACKAGE=1 to run it"
  exit 77
fi
for tool in mate-screensaver mate-screensaver-command dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (scripts/packages.txt lists it)"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "skipped: placing the hack needs root"; exit 77; }

work=$(mktemp -d)
hack=/usr/libexec/xscreensaver/tavro
saved=
cleanup() {
  rm -f "$hack"
  [ -z "$saved" ] || mv "$saved" "$hack"
  rm -rf "$work"
}
trap cleanup EXIT

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
stage="$work/stage/usr"
entry="$stage/share/applications/screensavers/tavro.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "$hack --root" ] || { echo "the entry runs '$exec_line', not '$hack --root'"; exit 1; }
if [ -e "$hack" ] || [ -L "$hack" ]; then saved="$work/saved-hack"; mv "$hack" "$saved"; fi
mkdir -p "$(dirname "$hack")"
ln -s "$stage/bin/tavro" "$hack"

# The user's files: the theme as MATE's Screensaver Preferences chooses it ("Tavro" alone),
# and Tavro's own settings with green the only colour.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CURRENT_DESKTOP=MATE
export XDG_DATA_DIRS="$stage/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
export GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings" "$XDG_CONFIG_HOME/tavro"
cat > "$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<'KEYS'
[org/mate/screensaver]
mode='single'
themes=['screensavers-tavro']
lock-enabled=false
KEYS
{
  echo '[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]'
  for colour in Blue Red White Yellow Cyan Magenta; do echo "$colour=0"; done
  echo 'Green=1'
} > "$XDG_CONFIG_HOME/tavro/tavro.ini"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1
mate-screensaver --no-daemon >"$work/mate.log" 2>&1 &
daemon=$!
trap 'kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do mate-screensaver-command --query >/dev/null 2>&1 && break; sleep 0.2; done
mate-screensaver-command --activate
saver=
for _ in $(seq 1 100); do
  saver=$(pgrep -P "$daemon" -x tavro | head -n1 || true)
  [ -n "$saver" ] && break
  sleep 0.2
done
[ -n "$saver" ] || { echo "mate-screensaver ran no tavro; its log:"; tail -n 20 "$work/mate.log"; exit 1; }
command=$(tr '\0' ' ' < "/proc/$saver/cmdline")
echo "ok: mate-screensaver runs: $command"
window=$(tr '\0' '\n' < "/proc/$saver/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ -n "$window" ] || { echo "tavro was given no XSCREENSAVER_WINDOW"; exit 1; }

# Green alone, as stored: lit pixels, and hardly any of them red or blue.
green=0 other=0
for _ in $(seq 1 40); do
  import -window root "$work/mate.png" 2>/dev/null || true
  if [ -f "$work/mate.png" ]; then
    green=$(convert "$work/mate.png" -fx 'g > 0.25 && r < g/2 && b < g/2' -format '%[fx:mean]' info:)
    other=$(convert "$work/mate.png" -fx '(r > 0.25 || b > 0.25)' -format '%[fx:mean]' info:)
    awk -v g="$green" 'BEGIN { exit !(g > 0.002) }' && break
  fi
  sleep 0.5
done
[ -z "${TAVRO_SCREENSHOT_DIR:-}" ] || cp "$work/mate.png" "$TAVRO_SCREENSHOT_DIR/mate-screensaver.png"
awk -v g="$green" -v o="$other" 'BEGIN { exit !(g > 0.002 && o < g / 20) }' ||
  { echo "no green show in mate-screensaver's window $window (green share $green, other $other)"; exit 1; }
echo "ok: the stored settings' green show fills mate-screensaver's window $window (green share $green)"

mate-screensaver-command --deactivate >/dev/null
for _ in $(seq 1 50); do kill -0 "$saver" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$saver" 2>/dev/null; then echo "tavro kept running after the screen woke"; exit 1; fi
echo "ok: tavro ends when mate-screensaver wakes the screen"
SESSION
dbus-run-session -- bash "$work/session.sh" "$work"
