#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (seconds, default 60) on
# its seed corpus. A crash leaves its input in build-fuzz/crashes/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVRO_FUZZ=ON -DTAVRO_BUILD_TESTS=OFF -DTAVRO_BUILD_BENCH=OFF >/dev/null
mapfile -t targets < <(cd tests/fuzz && ls *_fuzz.cpp 2>/dev/null | sed 's/\.cpp$//')
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
cmake --build build-fuzz --target "${targets[@]}" -j"$(nproc)"
mkdir -p build-fuzz/crashes
status=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  echo "fuzzing $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 build-fuzz/"$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=4096 -artifact_prefix=build-fuzz/crashes/"$target"- -print_final_stats=1 \
      "$corpus" 2>build-fuzz/"$target".log; then
    echo "FAILED: $target (see build-fuzz/$target.log and build-fuzz/crashes/)"
    tail -n 40 build-fuzz/"$target".log
    status=1
  fi
  grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' build-fuzz/"$target".log | tail -n 2 || true
done
exit $status
