#!/usr/bin/env bash
# Makes the README's pictures with the program itself: builds it, starts a private Xvfb, runs
# the show with settings chosen for the picture and opens the settings dialog on its General
# and Advanced tabs. Writes docs/screenshots/show.png, dialog-general.png, dialog-advanced.png.
# Takes about a minute: the message changes on a timer, and the picture waits for a three-line
# message.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${TAVRO_SCREENSHOTS_IN_XVFB:-}" ]; then
  scripts/build.sh
  export TAVRO_SCREENSHOTS_IN_XVFB=1
  exec tests/support/run-with-xvfb.sh --screen 1280x720x24 "$0" "$@"
fi

out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
program=
cleanup() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/tavro"

# Messages every 5 seconds, always in yellow; the text turns about its upright axis only, so
# that it faces the viewer in some frames, and fills 80 % of the screen. No slow-down window.
cat > "$XDG_CONFIG_HOME/tavro/tavro.ini" <<'EOF'
[Orvanel Tavro SS - Settings - General]
Text TotSec=5
Text Sec=5
Text Min Idx=0
Color TotSec=5
Color Sec=5
Color Min Idx=0
Blue=0
Green=0
Red=0
White=0
Yellow=1
Cyan=0
Magenta=0

[Orvanel Tavro SS - Settings - Advanced]
Speed=9
Viewport=3
3D Effect=1
Reduce=0
Auto Res=0
EOF

# How much of a picture is lit (0 to 1), and how tall its lit part is in pixels. Lit means
# bright in any channel, so that blue text counts too.
lit_mask() { convert "$1" -colorspace HSB -channel B -separate -threshold 25% "${@:2}"; }
lit_share() { lit_mask "$1" -format '%[fx:mean]' info:; }
lit_height() { lit_mask "$1" -trim -format '%h' info:; }
# The lit part squeezed to a square, to be compared with the message set flat in a bold face.
square_mask() { lit_mask "$1" -trim +repage -resize '200x200!' "$2"; }
likeness() { compare -metric NCC "$1" "$2" null: 2>&1 || true; }

# The show. Message 11, "Live / by The / Spirit", is the first of three lines; it comes up after
# ten changes, about 50 seconds in, and stays 5 seconds. The pictures are taken from 45 seconds
# on, and those that show three lines (lit over more than 40 % of the height) are kept. Pointer
# movement would end the show, so the pointer is left where it is.
build/tavro /s &
program=$!
sleep 45
three_lines=()
for shot in $(seq 1 60); do
  picture="$work/show-$shot.png"
  import -window root "$picture"
  if [ "$(lit_height "$picture")" -gt 288 ]; then
    three_lines+=("$picture")
  elif [ "${#three_lines[@]}" -gt 0 ]; then
    break
  fi
  [ "${#three_lines[@]}" -lt 6 ] || break
  sleep 0.3
done
kill -TERM "$program"
wait "$program" || true
program=
[ "${#three_lines[@]}" -gt 0 ] || { echo "screenshots: no three-line message came up within 70 seconds" >&2; exit 1; }

# The text turns about its upright axis, so half the time it is seen from behind, mirrored. A
# picture reads the right way round when it is more like the message set flat than like its
# mirror image; of those, the one with the most lit pixels shows the text most face-on.
font=$(fc-match -f '%{file}' 'sans-serif:bold')
convert -background black -fill white -font "$font" -pointsize 120 label:$'Live\nby The\nSpirit' \
  -trim +repage -resize '200x200!' "$work/flat.png"
convert "$work/flat.png" -flop "$work/mirrored.png"
best= best_share=0
for picture in "${three_lines[@]}"; do
  square_mask "$picture" "$work/square.png"
  straight=$(likeness "$work/square.png" "$work/flat.png")
  mirrored=$(likeness "$work/square.png" "$work/mirrored.png")
  awk -v a="$straight" -v b="$mirrored" 'BEGIN { exit !(a > b) }' || continue
  share=$(lit_share "$picture")
  if awk -v a="$share" -v b="$best_share" 'BEGIN { exit !(a > b) }'; then
    best=$picture best_share=$share
  fi
done
[ -n "$best" ] || { echo "screenshots: the three-line message was only seen from behind; run again" >&2; exit 1; }
convert "$best" -resize 960x540 -strip "$out/show.png"

# The dialog, with the settings a new user sees. No window manager runs here, so the window is
# given the focus by hand; Ctrl+Tab turns to the next tab as in any tabbed dialog.
export XDG_CONFIG_HOME="$work/new-user"
mkdir -p "$XDG_CONFIG_HOME"
build/tavro /c &
program=$!
window=$(xdotool search --sync --onlyvisible --name "Screen Saver Settings" | head -n1)
sleep 1
import -window "$window" -strip "$out/dialog-general.png"
xdotool windowfocus --sync "$window"
xdotool key ctrl+Tab
sleep 1
import -window "$window" -strip "$out/dialog-advanced.png"
# The window goes as the key goes down, so the key's release may find no window.
xdotool key Escape 2>/dev/null || true
for _ in $(seq 1 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
program=

echo "Wrote $out/show.png, $out/dialog-general.png and $out/dialog-advanced.png"
