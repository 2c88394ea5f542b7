#!/usr/bin/env bash
# The long run: the saver shows its messages at 5-second intervals on a private Xvfb for the
# given number of minutes (default 20, at least 4), then prints the figures: how many message
# changes were seen, how many colours, and its resident memory after the first minute, at the
# end and at its peak. It fails when memory grew by more than 2 MB or the show stopped changing.
# Usage: scripts/long-run.sh [minutes]     (build folder: $TAVRO_BUILD_DIR, default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-20}
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 4 ]; then
  echo "usage: scripts/long-run.sh [minutes]   (a whole number, 4 or more)" >&2
  exit 2
fi
build=${TAVRO_BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || scripts/build.sh
cmake --build "$build" --target tavro long_run_xtest -j"$(nproc)" >/dev/null
program=$(find "$build" -name tavro -type f -perm -u+x -not -path '*/CMakeFiles/*' | head -n1)
test=$(find "$build" -name long_run_xtest -type f -perm -u+x | head -n1)
shots="$build/screenshots"
mkdir -p "$shots"
echo "long run of $minutes minutes with $program"
log="$build/long-run.log"
status=0
TAVRO_BINARY="$(realpath "$program")" TAVRO_SCREENSHOT_DIR="$(realpath "$shots")" \
  TAVRO_LONG_RUN_SECONDS=$((minutes * 60)) \
  tests/support/run-with-xvfb.sh "$test" >"$log" 2>&1 || status=$?
grep -E '^long run:|Failure|Expected|Which is|  Actual|OK \]|FAILED \]' "$log" || cat "$log"
[ "$status" -eq 0 ] && echo "long run passed" || echo "long run FAILED (full output: $log)"
exit "$status"
