#!/usr/bin/env bash
# Runs the installed hack under the real xsecurelock on this X server, set up as the README's
# xsecurelock section says: its saver_xscreensaver module, the hack folder in
# XSECURELOCK_XSCREENSAVER_PATH, and either the README's ~/.xscreensaver (Tavro alone, with the
# settings "tavro /c" stored: green alone here) or none, when the module picks among every hack
# of the folder and adds -root. Checks that Tavro draws under the lock and ends with it.
# Exit 77 means skipped.
set -euo pipefail
build=$1
source_dir=$2
command -v xsecurelock >/dev/null || { echo "skipped: no xsecurelock (scripts/packages.txt lists it)"; exit 77; }

work=$(mktemp -d)
locker=
cleanup() {
  if [ -n "$locker" ]; then kill "$locker" 2>/dev/null || true; wait "$locker" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
hacks="$work/stage/usr/libexec/xscreensaver"
section=$(sed -n '/^### xsecurelock/,/^##/p' "$source_dir/README.md")
# The README's command, with Debian's hack folder standing for the staged one.
variables=$(echo "$section" | grep -m1 -o 'XSECURELOCK_SAVER=[^ ]* XSECURELOCK_XSCREENSAVER_PATH=[^ ]*' || true)
[ -n "$variables" ] || { echo "the README's xsecurelock section gives no XSECURELOCK_ settings"; exit 1; }
dotfile=$(echo "$section" | awk '/^```/ { inside = !inside; next } inside && /^mode:/ { on = 1 } on && inside')
[ -n "$dotfile" ] || { echo "the README's xsecurelock section gives no ~/.xscreensaver"; exit 1; }
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME/tavro"
{
  echo '[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]'
  for colour in Blue Red White Yellow Cyan Magenta; do echo "$colour=0"; done
  echo 'Green=1'
} > "$XDG_CONFIG_HOME/tavro/tavro.ini"

# Locks with the README's settings and checks what runs and what it draws; then ends the lock.
lock_and_look() {
  local expected=$1 name=$2
  # shellcheck disable=SC2086 # the README's assignments, one word each
  env ${variables//\/usr\/libexec\/xscreensaver/$hacks} xsecurelock >"$work/xsecurelock.log" 2>&1 &
  locker=$!
  local saver=
  for _ in $(seq 1 100); do
    saver=$(pgrep -f "^$hacks/tavro" | head -n1 || true)
    [ -n "$saver" ] && break
    sleep 0.2
  done
  [ -n "$saver" ] || { echo "xsecurelock ran no tavro; its log:"; tail -n 20 "$work/xsecurelock.log"; exit 1; }
  local command
  command=$(tr '\0' ' ' < "/proc/$saver/cmdline")
  echo "ok: xsecurelock runs: $command"
  [ "$command" = "$hacks/$expected " ] || { echo "expected '$hacks/$expected'"; exit 1; }
  local green=0 other=0
  for _ in $(seq 1 40); do
    import -window root "$work/lock.png" 2>/dev/null || true
    if [ -f "$work/lock.png" ]; then
      green=$(convert "$work/lock.png" -fx 'g > 0.25 && r < g/2 && b < g/2' -format '%[fx:mean]' info:)
      other=$(convert "$work/lock.png" -fx '(r > 0.25 || b > 0.25)' -format '%[fx:mean]' info:)
      awk -v g="$green" 'BEGIN { exit !(g > 0.002) }' && break
    fi
    sleep 0.5
  done
  [ -z "${TAVRO_SCREENSHOT_DIR:-}" ] || cp "$work/lock.png" "$TAVRO_SCREENSHOT_DIR/$name.png"
  awk -v g="$green" -v o="$other" 'BEGIN { exit !(g > 0.002 && o < g / 20) }' ||
    { echo "no green show under the lock (green share $green, other $other)"; exit 1; }
  echo "ok: the stored settings' green show is drawn under the lock (green share $green)"
  # Unlocking needs a password; ending the locker ends its savers the same way.
  kill "$locker"
  wait "$locker" 2>/dev/null || true
  locker=
  for _ in $(seq 1 50); do kill -0 "$saver" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$saver" 2>/dev/null; then echo "tavro kept running after the lock ended"; exit 1; fi
  echo "ok: tavro ends with the lock"
}

printf '%s\n\n' "$dotfile" > "$HOME/.xscreensaver"
cat "$HOME/.xscreensaver"
lock_and_look "tavro --root" xsecurelock
rm "$HOME/.xscreensaver"
lock_and_look "tavro -root" xsecurelock-every-hack
