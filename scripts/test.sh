#!/usr/bin/env bash
# Builds everything and runs every test: the test suite (display tests start their own Xvfb
# servers), the Windows program and its tests under Wine, the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a bounded time, and the
# Debian package built from debian/ with dpkg-buildpackage.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
jobs=$(nproc)

echo "== windows =="
# tavro.scr and its zip, cross-built with MinGW-w64; its unit tests run under Wine here, its
# end-to-end tests with the test suite below (they need this build).
cmake --preset windows >/dev/null
cmake --build build-windows -j"$jobs"
ctest --test-dir build-windows --output-on-failure -j"$jobs" --timeout 600
(cd build-windows && cpack >/dev/null)

echo "== sanitizers =="
cmake --preset sanitize -DTAVRO_BUILD_BENCH=OFF >/dev/null
# Only the unit-test programs: the display stack (Qt's platform plugins, Mesa) is not ours to
# sanitize, and its own leaks would drown ours.
mapfile -t unit_tests < <(cmake --build build-sanitize --target help | sed -n 's/^\.\.\. \(.*_test\)$/\1/p')
cmake --build build-sanitize -j"$jobs" --target "${unit_tests[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-sanitize -L unit --output-on-failure -j"$jobs" --timeout 600

echo "== fuzzing =="
scripts/fuzz.sh "${TAVRO_FUZZ_SECONDS:-60}"

echo "== test suite =="
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 900

echo "== debian package =="
# The package from debian/, built as a packager builds it: a whole build of its own, with the
# tests that need no display.
tests/install/check_debian_source_package.sh . "$jobs"
