#!/usr/bin/env bash
# Installs what is missing, configures with the default preset and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset=default
[ -n "${CI:-}" ] && preset=ci
cmake --preset "$preset" >/dev/null
cmake --build build -j"$(nproc)"
