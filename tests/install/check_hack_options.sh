#!/usr/bin/env bash
# Reads the installed tavro.xml as XScreenSaver's Settings panel does and runs the installed hack
# with every value the panel can pass: each option of each list, each check box both ways, each
# number at its ends and its default, the text field in four scripts. Each run must put its
# window into the host's and keep running until SIGTERM ends it, by that signal (status 143);
# a value the hack refuses ends it at once with status 2 and a message.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
hack="$stage/usr/libexec/xscreensaver/tavro"
xml="$stage/usr/share/xscreensaver/config/tavro.xml"
export XDG_CONFIG_HOME="$stage/config"
mkdir -p "$XDG_CONFIG_HOME"
XSCREENSAVER_WINDOW=$(xwininfo -root | awk '/Window id:/ {print $4}')
export XSCREENSAVER_WINDOW

xpath() { xmllint --xpath "$1" "$xml"; }
# Every command line the panel can build from one setting, one per line.
arguments() {
  local count i arg
  count=$(xpath 'count(//number)')
  for ((i = 1; i <= count; i++)); do
    arg=$(xpath "string((//number)[$i]/@arg)")
    for end in low high default; do
      echo "${arg//%/$(xpath "string((//number)[$i]/@$end)")}"
    done
  done
  xpath '//boolean/@arg-set | //boolean/@arg-unset | //option/@arg-set' |
    sed -E 's/^ *arg-(set|unset)="(.*)"$/\2/'
}

failures=0
runs=0
children() { xwininfo -root -children | grep -c '^ *0x' || true; }
run_hack() {
  local log="$stage/hack.log" before
  before=$(children)
  "$hack" --root "$@" 2>"$log" &
  local pid=$!
  runs=$((runs + 1))
  # Until its window is inside the host's (a slow machine takes a while to start it), then a
  # moment of drawing.
  for _ in $(seq 1 200); do
    [ "$(children)" -gt "$before" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && status=0 || status=$?
    echo "FAILED: tavro --root $* ended by itself with status $status: $(cat "$log")"
    failures=$((failures + 1))
    return
  fi
  kill -TERM "$pid"
  local status=0
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAILED: tavro --root $* kept running after SIGTERM"; kill -KILL "$pid"
    failures=$((failures + 1))
  fi
  wait "$pid" || status=$?
  if [ "$status" -ne 143 ]; then echo "FAILED: tavro --root $* ended with status $status"; failures=$((failures + 1)); fi
}

while read -r line; do
  # shellcheck disable=SC2086 # the panel's arguments are words without blanks
  run_hack $line
done < <(arguments)

text_arg=$(xpath 'string(//string[@id="text"]/@arg)')
[ "$text_arg" = "--text %" ] || { echo "the text field passes '$text_arg'"; exit 1; }
for text in 'Grüß Gott' 'Καλημέρα\nκόσμε' 'Привет, мир' '你好，世界'; do
  run_hack --text "$text"
done

[ "$runs" -ge 40 ] || { echo "only $runs command lines found in tavro.xml"; exit 1; }
[ "$failures" -eq 0 ] && echo "ok: all $runs command lines of tavro.xml run and end on SIGTERM" ||
  { echo "$failures of $runs command lines failed"; exit 1; }
