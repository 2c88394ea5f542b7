#!/usr/bin/env bash
# Frames per CPU-second of the Windows build under Wine against the Linux build, on the same
# machine, the same X server and llvmpipe, the same size (1280 x 720) and motion. Both sides are
# measured alike, from outside: each program runs once with SHORT and once with LONG frames. The
# CPU time of a run is the whole program's (every thread, the renderer's included, and its
# children) and, on the Wine side, what Wine's own processes of the prefix spent meanwhile: the
# wineserver, the desktop and the services, which work for every call the program makes.
# Two figures: the difference of the runs prices LONG - SHORT frames with start-up cancelled
# out; the LONG run alone prices its frames with the start-up included. Rounds alternate between
# the two sides; each ratio printed is the median of the rounds' ratios.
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
# CPU seconds so far of every process of this prefix that outlives a run (wineserver, the
# desktop, the services), found by the WINEPREFIX of its environment.
wine_processes_cpu() {
  local ticks=$(getconf CLK_TCK) total=0 pid
  for pid in $(pgrep -u "$(id -u)"); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" || continue
    total=$(awk -v t="$total" -v hz="$ticks" '{ sub(/^.*\) /, ""); split($0, f, " ");
      printf "%.3f", t + (f[12] + f[13]) / hz }' "/proc/$pid/stat" 2>/dev/null || echo "$total")
  done
  echo "$total"
}
linux_frames() { cpu_of "$linux_build/frame_bench" --ours-only "$1"; }
wine_frames() {
  local before after program
  before=$(wine_processes_cpu)
  program=$(cpu_of "$tavro_wine" 'C:\wine_frame_bench.exe' "$1")
  after=$(wine_processes_cpu)
  awk -v p="$program" -v a="$before" -v b="$after" 'BEGIN { printf "%.3f", p + b - a }'
}
rate() {  # short-cpu long-cpu
  awk -v a="$1" -v b="$2" -v n=$((long - short)) 'BEGIN { if (b <= a) print "nan"; else printf "%.1f", n / (b - a) }'
}
whole() {  # long-cpu
  awk -v b="$1" -v n="$long" 'BEGIN { if (b <= 0) print "nan"; else printf "%.1f", n / b }'
}

wine_frames "$short" >/dev/null   # the first Wine run starts the desktop process
ratios=() whole_ratios=() linux_rates=() wine_rates=() linux_wholes=() wine_wholes=()
for round in $(seq 1 "$rounds"); do
  linux_short=$(linux_frames "$short") linux_long=$(linux_frames "$long")
  wine_short=$(wine_frames "$short") wine_long=$(wine_frames "$long")
  grep -q "frames: $long" "$out" || { echo "round $round: the Wine side drew nothing" >&2; exit 1; }
  linux=$(rate "$linux_short" "$linux_long") wine=$(rate "$wine_short" "$wine_long")
  linux_whole=$(whole "$linux_long") wine_whole=$(whole "$wine_long")
  linux_rates+=("$linux") wine_rates+=("$wine") linux_wholes+=("$linux_whole") wine_wholes+=("$wine_whole")
  ratios+=("$(awk -v w="$wine" -v l="$linux" 'BEGIN { printf "%.3f", w / l }')")
  whole_ratios+=("$(awk -v w="$wine_whole" -v l="$linux_whole" 'BEGIN { printf "%.3f", w / l }')")
  echo "round $round: Linux $linux, Windows under Wine $wine frames per CPU-second of the difference;" \
    "$linux_whole and $wine_whole of the whole $long-frame run"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { local sorted; sorted=$(printf '%s\n' "$@" | sort -g); echo "lowest $(head -1 <<<"$sorted"), highest $(tail -1 <<<"$sorted")"; }
echo "Linux build: $(median "${linux_rates[@]}") frames per CPU-second of the difference," \
  "$(median "${linux_wholes[@]}") of the whole run (medians of $rounds rounds)"
echo "Windows build under Wine, with Wine's server and services: $(median "${wine_rates[@]}") of the" \
  "difference, $(median "${wine_wholes[@]}") of the whole run"
echo "ratio (Windows under Wine / Linux), the difference: $(median "${ratios[@]}") ($(spread "${ratios[@]}"))"
echo "ratio (Windows under Wine / Linux), the whole run: $(median "${whole_ratios[@]}") ($(spread "${whole_ratios[@]}"))"
