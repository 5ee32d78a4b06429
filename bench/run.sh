#!/usr/bin/env bash
# Builds the benchmarks in Release and prints one table: each figure beside its
# goal. Times are medians of 10 repetitions, taken in random interleaved order
# so that a change in the machine's load falls on every benchmark alike; a goal
# is judged on wall-clock time, with the CPU time beside it.
# BENCH_BUILD_DIR (default build-bench) and BENCH_JOBS (default nproc) change
# the build folder and the build's parallel jobs. The raw results and every
# sample of the window's figures stay in <build folder>/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test
dir=${BENCH_BUILD_DIR:-build-bench}
jobs=${BENCH_JOBS:-$(nproc)}
out=$dir/bench-results
mkdir -p "$out"

quietly() {  # runs a command, showing its output only when it fails
  "$@" >"$out/log" 2>&1 || { cat "$out/log" >&2; echo "failed: $*" >&2; exit 1; }
}

echo "Building in $dir (Release) ..." >&2
quietly cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DFIVE_BENCH=ON -DFIVE_TESTS=ON -DFIVE_WERROR=ON
quietly cmake --build "$dir" -j"$jobs" --target draw_board_bench check_win_bench present_bench \
  sdl_peer_bench window_latency

load=$(cut -d' ' -f1-3 /proc/loadavg)
for b in draw_board_bench check_win_bench present_bench sdl_peer_bench; do
  echo "Running $b ..." >&2
  quietly "$dir/bench/$b" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true --benchmark_out="$out/$b.json" --benchmark_out_format=json
done
echo "Running window_latency (the real program under Xvfb) ..." >&2
"$dir/bench/window_latency" >"$out/window.tsv" 2>"$out/window.log" || {
  cat "$out/window.log" >&2; echo "failed: window_latency" >&2; exit 1; }

# A field of the median row of one benchmark: real_time (wall-clock) or
# cpu_time, in ns, or a counter. JSON, because the CSV output fails outright
# when the benchmark it happens to write first has fewer counters than another.
median() {  # file, benchmark, field
  awk -v name="\"$2_median\"," -v want="\"$3\":" '
    $1 == "\"name\":" { inside = ($2 == name) }
    inside && $1 == want { value = $2; sub(/,$/, "", value); printf "%.17g\n", value + 0; found = 1; inside = 0 }
    END { if (!found) { print "no " want " for " name > "/dev/stderr"; exit 1 } }' "$out/$1.json"
}
us() { awk -v ns="$1" 'BEGIN { printf "%.2f", ns / 1000 }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

rows=$out/rows.tsv
: >"$rows"
row() { printf '%s\t%s\t%s\t%s\n' "$@" >>"$rows"; }

timed_row() {  # label, file, benchmark, goal in us (empty: reported only)
  local wall cpu met=- goal="(reported)"
  wall=$(median "$2" "$3" real_time)
  cpu=$(median "$2" "$3" cpu_time)
  if [ -n "$4" ]; then
    goal="<= $4 us"
    if at_most "$wall" "$(( $4 * 1000 ))"; then met=yes
    elif at_most "$cpu" "$(( $4 * 1000 ))"; then met="NO (yes on CPU time)"
    else met=NO; fi
  fi
  row "$1" "$(us "$wall") us (CPU $(us "$cpu") us)" "$goal" "$met"
}

timed_row "DrawBoard: first picture (grid, 1 ellipse)" draw_board_bench DrawFirstPicture ""
timed_row "DrawBoard: full board (200 crosses, 200 ellipses)" draw_board_bench DrawFullBoard 20
timed_row "  the machine's floor: one store per white pixel of that board, nothing else" draw_board_bench \
  StoreFullBoardPixelsOnly ""
timed_row "CheckWin: empty board" check_win_bench EmptyBoard 5
timed_row "CheckWin: full board, no five" check_win_bench FullBoardWithoutFive 5
timed_row "CheckWin: full board of diagonal lines" check_win_bench FullBoardOfLines 5

for f in 1 2 3 4; do
  timed_row "Present after a move at ${f}x: changed areas, enlarged (not sent)" present_bench \
    "PresentChangesAfterMove/$f" ""
done
for f in 1 2 3 4; do
  timed_row "  beside it: the whole picture enlarged at ${f}x (not sent)" present_bench "PresentWholeAfterMove/$f" ""
done

timed_row "Peer: SDL software renderer, full board, 8-bit surface" sdl_peer_bench SdlSoftware8Bit ""
timed_row "Peer: SDL software renderer, full board, 32-bit surface" sdl_peer_bench SdlSoftware32Bit ""
timed_row "Ours in the same run: DrawBoard, full board" sdl_peer_bench OursFullBoard ""
row "Peer: its pixels unlike ours (cross strokes round ties the other way)" \
  "$(median sdl_peer_bench SdlSoftware32Bit pixels_differing)" "(reported)" "-"

# Our time over the faster peer's, on wall-clock time (judged) and on CPU time.
ratio() {  # field: real_time or cpu_time
  local ours peer8 peer32
  ours=$(median sdl_peer_bench OursFullBoard "$1")
  peer8=$(median sdl_peer_bench SdlSoftware8Bit "$1")
  peer32=$(median sdl_peer_bench SdlSoftware32Bit "$1")
  awk -v o="$ours" -v a="$peer8" -v b="$peer32" 'BEGIN { printf "%.3f", o / ((a < b) ? a : b) }'
}
wall_ratio=$(ratio real_time)
cpu_ratio=$(ratio cpu_time)
times() { awk -v r="$1" 'BEGIN { printf "%.1fx", 1 / r }'; }
met=NO
if at_most "$wall_ratio" 0.1; then met=yes
elif at_most "$cpu_ratio" 0.1; then met="NO (yes on CPU time)"; fi
row "Ours / peer: DrawBoard time over the faster SDL surface's" \
  "$wall_ratio, ours $(times "$wall_ratio") faster (CPU: $cpu_ratio, $(times "$cpu_ratio"))" \
  "<= 0.10 (10x faster)" "$met"

cat "$out/window.tsv" >>"$rows"
# The Windows program under Wine, measured the same way, reported beside them.
echo "Building the Windows program and running window_latency on it under Wine ..." >&2
quietly tools/build-windows.sh
# A new Wine prefix takes longer to make than a start may take: make it first,
# then wait for its Wine server to end, as it is tied to no display.
quietly tools/wine-run "$PWD/$dir/wine-prefix" wineboot
WINEPREFIX="$PWD/$dir/wine-prefix" "$(dirname "${FIVE_WINE:-/usr/lib/wine/wine64}")/wineserver" -w
"$dir/bench/window_latency" tools/wine-run "$PWD/$dir/wine-prefix" "$PWD/build-windows/fiveinarow.exe" \
  >"$out/window-wine.tsv" 2>"$out/window-wine.log" || {
  cat "$out/window-wine.log" >&2; echo "failed: window_latency under Wine" >&2; exit 1; }
cat "$out/window-wine.tsv" >>"$rows"

# The web site, built with emscripten and measured in headless Chromium,
# headless Firefox ESR and WebKitGTK in Xvfb, and audited by Lighthouse.
echo "Building the web site and measuring it in Chromium, Firefox and WebKit ..." >&2
quietly tools/install-deps.sh web-test
site=$(tools/build-web.sh)
/usr/bin/python3 bench/web_bench.py "$site" build-web/lighthouse >"$out/web.tsv" 2>"$out/web.log" || {
  cat "$out/web.log" >&2; echo "failed: web_bench.py" >&2; exit 1; }
cat "$out/web.tsv" >>"$rows"

echo
echo "Release build in $dir; load average before the runs: $load; raw results in $out/"
{ printf 'benchmark\tfigure\tgoal\tmet?\n'; cat "$rows"; } | awk -F'\t' '
  { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
  END {
    for (r = 1; r <= NR; r++) {
      line = ""
      for (i = 1; i <= 4; i++) line = line sprintf(i < 4 ? "%-" width[i] "s  " : "%s", cell[r, i])
      print line
      if (r > 1) continue
      rule = ""
      for (i = 1; i <= 4; i++) rule = rule sprintf("%" width[i] "s  ", "")
      gsub(/ /, "-", rule)
      print rule
    }
  }'
