#!/usr/bin/env bash
# Prints the figures of a long text of the user's own against the messages on a private
# 1280 x 720 Xvfb with Mesa's software renderer drawing with LP_NUM_THREADS threads (2 unless
# set); run it under `taskset -c 0,1` for the figures of a 2-core machine.
# Usage: bench/saver/run-long-text-bench.sh [build folder] [seconds per run] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=${1:-$root/build}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
"$root/tests/support/run-with-xvfb.sh" --screen 1280x720x24 \
  "$build/long_text_bench" "$build/tavro" "$build/libpresent_counter.so" "${2:-8}" "${3:-3}"
