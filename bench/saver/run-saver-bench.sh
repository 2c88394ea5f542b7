#!/usr/bin/env bash
# Prints the saver's figures on a private 1280 x 720 Xvfb with Mesa's software renderer, then the
# show against XScreenSaver's gltext hack (installed from Debian's xscreensaver-gl when missing;
# skipped with a message when it cannot be).
# Mesa's software renderer draws with LP_NUM_THREADS threads (2 unless set), as on a small
# machine; run it under `taskset -c 0,1` for the figures of a 2-core one.
# Usage: bench/saver/run-saver-bench.sh [build folder] [seconds at speed 9] [seconds at speed 1]
#        [seconds per peer run] [peer rounds] [seconds before the memory is read] [starts]
#        [memory rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=${1:-$root/build}
gltext=/usr/libexec/xscreensaver/gltext
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

ensure_gltext() {
  [ -x "$gltext" ] && return 0
  echo "run-saver-bench: installing xscreensaver-gl for the peer comparison" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! { $sudo apt-get install -y --no-install-recommends xscreensaver-gl >/dev/null 2>&1 ||
         { $sudo apt-get update >/dev/null 2>&1 &&
           $sudo apt-get install -y --no-install-recommends xscreensaver-gl >/dev/null 2>&1; }; }; then
    return 1
  fi
  [ -x "$gltext" ]
}

"$root/tests/support/run-with-xvfb.sh" --screen 1280x720x24 "$build/saver_bench" "${2:-5}" "${3:-10}"

echo
echo "Against a peer: XScreenSaver's gltext"
if ! ensure_gltext; then
  echo "skipped: $gltext is missing and xscreensaver-gl could not be installed" >&2
  exit 0
fi
"$root/tests/support/run-with-xvfb.sh" --screen 1280x720x24 \
  "$build/peer_bench" "$build/tavro" "$gltext" "$build/libpresent_counter.so" "$build/present_floor" \
  "${4:-5}" "${5:-3}" "${6:-60}" "${7:-12}" "${8:-3}"
