#!/usr/bin/env bash
# What the real XScreenSaver Settings panel (xscreensaver-settings) writes for Tavro: it reads the
# installed tavro.xml, shows Tavro's settings at the dialog's defaults, and on Save writes the
# programs line with the fixed --defaults. Starts from the line earlier READMEs gave
# ("tavro --root"): a Save with nothing changed turns it into "tavro --root --defaults"; Blue
# unticked and "Show frame rate" ticked write --no-blue --fps. XScreenSaver reads hack
# descriptions from /usr/share/xscreensaver/config alone, so tavro.xml is put there for the run
# (and what was there put back): it runs only in CI or with TAVRO_TEST_PACKAGE=1. The panel is
# worked with the pointer at the places its GTK layout puts its parts on this screen size.
# Exit 77 means skipped.
set -euo pipefail
build=$1
if [ -z "${CI:-}" ] && [ "${TAVRO_TEST_PACKAGE:-}" != 1 ]; then
  echo "skipped: puts tavro.xml into /usr/share/xscreensaver/config; set TAVRO_TEST_PACKAGE=1 to run it"
  exit 77
fi
command -v xscreensaver-settings >/dev/null || { echo "skipped: no xscreensaver-settings"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "skipped: placing tavro.xml needs root"; exit 77; }

work=$(mktemp -d)
config=/usr/share/xscreensaver/config/tavro.xml
saved=
panel=
cleanup() {
  if [ -n "$panel" ]; then kill "$panel" 2>/dev/null || true; wait "$panel" 2>/dev/null || true; fi
  rm -f "$config"
  [ -z "$saved" ] || mv "$saved" "$config"
  rm -rf "$work"
}
trap cleanup EXIT

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
if [ -e "$config" ]; then saved="$work/saved.xml"; mv "$config" "$saved"; fi
cp "$work/stage/usr/share/xscreensaver/config/tavro.xml" "$config"
export HOME="$work/home" PATH="$work/stage/usr/bin:$PATH"
mkdir -p "$HOME"
printf 'programs:\t\t\\\n  GL: "Tavro"  tavro --root  \\n\\\n\n' > "$HOME/.xscreensaver"

# Tavro's command in the programs line, without the label, the blanks and the line's end.
tavro_line() {
  grep -m1 'tavro --root' "$HOME/.xscreensaver" |
    sed -E 's/^.*(tavro --root)/\1/; s/[[:space:]]*\\n\\$//; s/[[:space:]]+$//'
}
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# The visible windows whose name matches, each as "id x y w h". The main window and a hack's
# settings share their name ("XScreenSaver: Tavro Settings"); the main one is the wider.
windows_named() {
  local id
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do echo "$id $(geometry_of "$id")"; done
}
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }

xscreensaver-settings >"$work/panel.log" 2>&1 &
panel=$!
main=
for _ in $(seq 1 50); do
  main=$(windows_named '^XScreenSaver: .* Settings$' | awk '$4 >= 1000')
  [ -n "$main" ] && break
  sleep 0.2
done
[ -n "$main" ] || { echo "xscreensaver-settings showed no window"; cat "$work/panel.log"; exit 1; }
sleep 1
# Tavro in the list of display modes, by typing its name into the list.
click 150 343
xdotool type --delay 60 Tavro
xdotool key Return
sleep 1
# The panel offers to start the daemon, which this test does not need: Escape to the dialog
# under the pointer (no window manager here, so the focus follows the pointer).
for id in $(xdotool search --onlyvisible --class xscreensaver-settings 2>/dev/null); do
  read -r _ _ w h < <(geometry_of "$id")
  if [ "$w" -lt 700 ] && [ "$h" -lt 250 ] && [ "$h" -gt 60 ]; then
    xdotool mousemove --window "$id" 20 20 key Escape
    sleep 0.5
  fi
done

# Opens Tavro's settings and moves them where their parts are looked for; "x y w h" of them.
open_settings() {
  click 914 630
  local window=
  for _ in $(seq 1 25); do
    window=$(windows_named '^XScreenSaver: Tavro Settings$' | awk '$4 < 1000 {print $1; exit}')
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "no settings window for Tavro" >&2; exit 1; }
  xdotool windowmove "$window" 300 200
  sleep 0.5
  geometry_of "$window"
}
save_settings() {
  local x y w h
  read -r x y w h <<<"$1"
  click $((x + w - 58)) $((y + h - 20))
  sleep 1
}

echo "before: $(tavro_line)"
settings=$(open_settings)
[ -z "${TAVRO_SCREENSHOT_DIR:-}" ] || import -window root "$TAVRO_SCREENSHOT_DIR/xscreensaver-panel.png"
save_settings "$settings"
line=$(tavro_line)
[ "$line" = "tavro --root --defaults" ] ||
  { echo "a Save with nothing changed wrote '$line', not 'tavro --root --defaults'"; exit 1; }
echo "ok: the earlier line, saved from the panel unchanged: $line"

settings=$(open_settings)
read -r x y _ _ <<<"$settings"
click $((x + 397)) $((y + 56))    # Blue
click $((x + 38)) $((y + 286))    # Show frame rate
save_settings "$settings"
line=$(tavro_line)
[ "$line" = "tavro --root --defaults --no-blue --fps" ] ||
  { echo "Blue unticked and Show frame rate ticked wrote '$line'"; exit 1; }
echo "ok: Blue unticked and Show frame rate ticked: $line"
