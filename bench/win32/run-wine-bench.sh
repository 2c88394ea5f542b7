#!/usr/bin/env bash
# Frames per CPU-second of the Windows build under Wine against the Linux build, on the same
# machine, the same X server and llvmpipe, the same size (1280 x 720) and motion. Both sides are
# measured alike, from outside: each program runs once with SHORT and once with LONG frames, and
# the CPU time of the difference (the process and its children, the renderer's threads and
# Wine's own processes included) prices LONG - SHORT frames, start-up cancelled out. Rounds
# alternate between the two; the ratio printed is the median of the rounds' ratios.
#
#   tests/support/run-with-xvfb.sh bench/win32/run-wine-bench.sh [LINUX_BUILD] [WINDOWS_BUILD] [ROUNDS] [SHORT] [LONG]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux_build=$(cd "${1:-$root/build}" && pwd)
windows_build=$(cd "${2:-$root/build-windows}" && pwd)
rounds=${3:-5}
short=${4:-100}
long=${5:-1100}
[ -n "${DISPLAY:-}" ] || { echo "run it inside tests/support/run-with-xvfb.sh" >&2; exit 1; }
. "$root/tests/support/wine-prefix.sh"

tavro_wine_template "$windows_build/wine/template"
prefix=$(mktemp -d "$windows_build/wine/bench.XXXXXX")
rm -rf "$prefix"
cp -a "$windows_build/wine/template" "$prefix"
export WINEPREFIX=$prefix
cp "$windows_build/wine_frame_bench.exe" "$prefix/drive_c/wine_frame_bench.exe"
out=$(mktemp) timing=$(mktemp)
trap 'wineserver -k 2>/dev/null; rm -rf "$prefix" "$out" "$timing"' EXIT
# The Wine side keeps one server and desktop for all its runs, as a saver under Wine does.
wineserver -p </dev/null >/dev/null 2>&1

# CPU seconds (user + system, children included) of one command; its output goes to $out.
cpu_of() {
  local TIMEFORMAT='%3U %3S'
  { time "$@" >"$out" 2>/dev/null </dev/null; } 2>"$timing"
  awk '{ print $1 + $2 }' "$timing"
}
linux_frames() { cpu_of "$linux_build/frame_bench" --ours-only "$1"; }
wine_frames() { cpu_of "$tavro_wine" 'C:\wine_frame_bench.exe' "$1"; }
rate() {  # short-cpu long-cpu
  awk -v a="$1" -v b="$2" -v n=$((long - short)) 'BEGIN { if (b <= a) print "nan"; else printf "%.1f", n / (b - a) }'
}

wine_frames "$short" >/dev/null   # the first Wine run starts the desktop process
ratios=() linux_rates=() wine_rates=()
for round in $(seq 1 "$rounds"); do
  linux=$(rate "$(linux_frames "$short")" "$(linux_frames "$long")")
  wine=$(rate "$(wine_frames "$short")" "$(wine_frames "$long")")
  grep -q "frames: $long" "$out" || { echo "round $round: the Wine side drew nothing" >&2; exit 1; }
  linux_rates+=("$linux") wine_rates+=("$wine")
  ratios+=("$(awk -v w="$wine" -v l="$linux" 'BEGIN { printf "%.3f", w / l }')")
  echo "round $round: Linux $linux, Windows under Wine $wine frames per CPU-second"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
sorted=$(printf '%s\n' "${ratios[@]}" | sort -g)
echo "Linux build: $(median "${linux_rates[@]}") frames per CPU-second (median of $rounds rounds)"
echo "Windows build under Wine: $(median "${wine_rates[@]}") frames per CPU-second (median of $rounds rounds)"
echo "ratio (Windows under Wine / Linux): $(median "${ratios[@]}") (median of the rounds' ratios;" \
  "lowest $(head -1 <<<"$sorted"), highest $(tail -1 <<<"$sorted"))"
