#!/usr/bin/env bash
# Builds everything and runs every test. Display tests start their own Xvfb servers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 900
