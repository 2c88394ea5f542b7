#!/usr/bin/env bash
# Builds the program and starts the saver on the current display. Without a display it starts
# a private Xvfb, runs the show there for a few seconds, saves a screenshot and prints where.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

if [ -n "${DISPLAY:-}" ]; then
  exec build/tavro /s
fi

seconds=${TAVRO_RUN_SECONDS:-4}
shot=${TAVRO_RUN_SCREENSHOT:-$PWD/build/tavro-saver.png}
fdfile=$(mktemp)
# -noreset: the saver first asks the server, on a connection of its own, whether a saver runs
# already; without it a server with no other client would reset the moment that one leaves.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset +extension GLX +extension RANDR \
  3>"$fdfile" >/dev/null 2>&1 &
xvfb=$!
saver=
cleanup() {
  [ -n "$saver" ] && kill "$saver" 2>/dev/null && wait "$saver" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null || true
  rm -f "$fdfile"
}
trap cleanup EXIT
for _ in $(seq 1 100); do
  [ -s "$fdfile" ] && break
  sleep 0.05
done
[ -s "$fdfile" ] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$fdfile")"
export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

build/tavro /s &
saver=$!
sleep "$seconds"
import -window root "$shot"
kill -TERM "$saver"
wait "$saver" || true
saver=
echo "Screenshot of the saver after $seconds s: $shot"
