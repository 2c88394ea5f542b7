#!/usr/bin/env bash
# Prints the saver's figures on a private 1280 x 720 Xvfb with Mesa's software renderer.
# Usage: bench/saver/run-saver-bench.sh [build folder] [seconds at speed 9] [seconds at speed 1]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=${1:-$root/build}
exec "$root/tests/support/run-with-xvfb.sh" --screen 1280x720x24 \
  "$build/saver_bench" "${2:-5}" "${3:-10}"
