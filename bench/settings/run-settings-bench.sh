#!/usr/bin/env bash
# Prints how a 64 MB settings file slows the saver's start and what memory it costs, against a
# small file side by side, on a private 1280 x 720 Xvfb.
# Usage: bench/settings/run-settings-bench.sh [build folder] [rounds] [file MB]
# TAVRO=/path/to/tavro measures another build of the program with the same bench.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=${1:-$root/build}
"$root/tests/support/run-with-xvfb.sh" --screen 1280x720x24 \
  "$build/settings_file_bench" "${TAVRO:-$build/tavro}" "${2:-5}" "${3:-64}"
