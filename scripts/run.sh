#!/usr/bin/env bash
# Builds the program and starts the saver on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/tavro /s
