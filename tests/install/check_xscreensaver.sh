#!/usr/bin/env bash
# Runs the installed hack the way a user's XScreenSaver does: the install tree is staged, a
# ~/.xscreensaver lists Tavro with the line the README gives, the real xscreensaver daemon runs on
# this X server, is told to show entry 1, and the test checks that the hack runs, draws into
# XScreenSaver's window and ends when XScreenSaver stops it. Installs the xscreensaver package
# when it is missing and removes what it installed afterwards, so it runs only where that is
# wanted: in CI, or with TAVRO_TEST_PACKAGE=1. Exit 77 means skipped.
set -euo pipefail
build=$1
source_dir=$2
if [ -z "${CI:-}" ] && [ "${TAVRO_TEST_PACKAGE:-}" != 1 ]; then
  echo "skipped: installs xscreensaver on this machine; set TAVRO_TEST_PACKAGE=1 to run it"
  exit 77
fi
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
# XScreenSaver runs no hacks for root, so as root the daemon runs as nobody.
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

installed_packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort; }

work=$(mktemp -d)
chmod 755 "$work"
daemon=
added_packages=
cleanup() {
  if [ -n "$daemon" ]; then kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; fi
  if [ -n "$added_packages" ]; then
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get remove --purge -y -q $added_packages </dev/null >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if ! command -v xscreensaver >/dev/null; then
  before=$(installed_packages)
  install_xscreensaver() {
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends xscreensaver </dev/null >/dev/null
  }
  # A machine whose package lists are old or gone needs them read again first.
  install_xscreensaver || { "${as_root[@]}" apt-get update -q </dev/null >/dev/null && install_xscreensaver; }
  added_packages=$(comm -13 <(echo "$before") <(installed_packages) | tr '\n' ' ')
  echo "installed for this test: $added_packages"
fi

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
stage="$work/stage/usr"
[ -L "$stage/libexec/xscreensaver/tavro" ] || { echo "no hack link in the install tree"; exit 1; }

# The user's files, with the programs lines exactly as the README gives them: the plain one, and
# one with settings of the Settings panel (an effect, a colour off, a text of two lines).
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
section=$(sed -n '/^## Using it with XScreenSaver/,/^## /p' "$source_dir/README.md")
plain=$(echo "$section" | grep -m1 'tavro --root --defaults *\\n\\$' || true)
with_options=$(echo "$section" | grep -m1 'tavro --root --defaults --.*\\n\\$' || true)
[ -n "$plain" ] || { echo "the README's XScreenSaver section gives no programs line"; exit 1; }
[ -n "$with_options" ] || { echo "the README's XScreenSaver section gives no programs line with settings"; exit 1; }
# XScreenSaver looks for hacks in its own hack folder first; here that folder is the staged one.
export PATH="$stage/libexec/xscreensaver:$PATH"
owner=$(id -un)
[ "${#as_user[@]}" -eq 0 ] || owner=nobody

# Runs the daemon with one programs line, has it show entry 1, and checks that the hack runs
# with the line's options, draws into XScreenSaver's window and ends when XScreenSaver stops it.
show_with_line() {
  local line=$1 expected=$2 name=$3
  printf 'programs:\t\t\t\t\t\t\t\t      \\\n%s\n\n' "$line" > "$HOME/.xscreensaver"
  cat "$HOME/.xscreensaver"
  [ "${#as_user[@]}" -eq 0 ] || chown -R nobody:nogroup "$HOME" "$XDG_RUNTIME_DIR"

  "${as_user[@]}" xscreensaver -no-splash -verbose >"$work/xscreensaver.log" 2>&1 &
  daemon=$!
  for _ in $(seq 1 50); do
    "${as_user[@]}" xscreensaver-command -time >/dev/null 2>&1 && break
    sleep 0.2
  done
  "${as_user[@]}" xscreensaver-command -select 1 >/dev/null

  local hack=
  for _ in $(seq 1 100); do
    hack=$(pgrep -u "$owner" -x tavro | head -n1 || true)
    [ -n "$hack" ] && break
    sleep 0.2
  done
  if [ -z "$hack" ]; then
    echo "XScreenSaver did not run tavro; its log:"; grep -v '^xscreensaver-gfx.*:   ' "$work/xscreensaver.log" | tail -n 20
    exit 1
  fi
  local command
  command=$(tr '\0' ' ' < "/proc/$hack/cmdline")
  echo "ok: XScreenSaver runs: $command"
  [ "$command" = "$expected " ] || { echo "the hack was given '$command', not '$expected'"; exit 1; }

  local window
  window=$(tr '\0' '\n' < "/proc/$hack/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
  [ -n "$window" ] || { echo "the hack was given no XSCREENSAVER_WINDOW"; exit 1; }
  # Look for bright pixels in any channel: the first colour may be any enabled one.
  local lit=0
  rm -f "$work/hack.png"
  for _ in $(seq 1 30); do
    import -window "$window" "$work/hack.png" 2>/dev/null || true
    if [ -f "$work/hack.png" ]; then
      lit=$(convert "$work/hack.png" -colorspace HSB -channel B -separate -threshold 25% -format '%[fx:mean]' info:)
      awk -v lit="$lit" 'BEGIN { exit !(lit > 0.002) }' && break
    fi
    sleep 0.5
  done
  [ -n "${TAVRO_SCREENSHOT_DIR:-}" ] && [ -f "$work/hack.png" ] && cp "$work/hack.png" "$TAVRO_SCREENSHOT_DIR/$name.png"
  awk -v lit="$lit" 'BEGIN { exit !(lit > 0.002) }' || { echo "nothing drawn into XScreenSaver's window $window (lit share $lit)"; exit 1; }
  echo "ok: the show is drawn into XScreenSaver's window $window (lit share $lit)"

  "${as_user[@]}" xscreensaver-command -deactivate >/dev/null
  for _ in $(seq 1 50); do kill -0 "$hack" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$hack" 2>/dev/null; then echo "the hack kept running after XScreenSaver stopped it"; exit 1; fi
  echo "ok: the hack ends when XScreenSaver stops it"

  "${as_user[@]}" xscreensaver-command -exit >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do kill -0 "$daemon" 2>/dev/null || break; sleep 0.1; done
  kill "$daemon" 2>/dev/null || true
  wait "$daemon" 2>/dev/null || true
  daemon=
}

show_with_line "$plain" "tavro --root --defaults" xscreensaver-hack
# The shell of XScreenSaver takes the quotes away; %n stays for the hack to break the line at.
expected=$(echo "$with_options" | sed -E 's/^ *GL: *"Tavro" *//; s/ *\\n\\$//; s/"//g')
show_with_line "$with_options" "$expected" xscreensaver-hack-options
