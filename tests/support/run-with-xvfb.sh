#!/usr/bin/env bash
# Runs a command inside a private Xvfb server of its own, so that display tests can run side by
# side. Usage: run-with-xvfb.sh [--screen WxHxD] command [args...]
set -euo pipefail
screen=1280x720x24
if [ "${1:-}" = "--screen" ]; then screen=$2; shift 2; fi

fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset +extension GLX +extension RANDR \
  3>"$fdfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -f "$fdfile"' EXIT

for _ in $(seq 1 100); do
  [ -s "$fdfile" ] && break
  sleep 0.05
done
if [ ! -s "$fdfile" ]; then
  echo "run-with-xvfb: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$fdfile")"
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
"$@"
