#!/usr/bin/env bash
# Judges a speed change: two builds of one Google Benchmark program (before
# and after), run in 3 interleaved processes each (before, after; after,
# before; before, after), so that a change in the machine's load falls on
# both alike. For each benchmark it prints each process's median and the
# least and most of its repetitions, all wall-clock, in us. A change pays
# when every median of the faster side lies below the least repetition of
# every process of the slower side: faster beyond the spread.
# Usage: bench/compare.sh BEFORE AFTER [FILTER]
#   FILTER: the benchmarks to run, a regular expression (default: all)
# COMPARE_REPETITIONS (default 9) sets the repetitions of each process.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then echo "usage: $0 BEFORE AFTER [FILTER]" >&2; exit 2; fi
programs=("$1" "$2")
filter=${3:-.}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for round in 1 2 3; do
  order="0 1"
  [ "$round" -ne 2 ] || order="1 0"
  for side in $order; do
    "${programs[$side]}" --benchmark_filter="$filter" --benchmark_repetitions="${COMPARE_REPETITIONS:-9}" \
      --benchmark_enable_random_interleaving=true --benchmark_out="$out/$side-$round.json" \
      --benchmark_out_format=json >"$out/log" 2>&1 || { cat "$out/log" >&2; exit 1; }
  done
done
python3 - "$out" "$1" "$2" <<'EOF'
import json, statistics, sys

out, names = sys.argv[1], sys.argv[2:]
runs = {}  # (benchmark, side) -> [(median, least, most) of each process]
for side in (0, 1):
    for round in (1, 2, 3):
        times = {}
        for b in json.load(open(f"{out}/{side}-{round}.json"))["benchmarks"]:
            if b.get("run_type") == "iteration":
                us = b["real_time"] * {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[b["time_unit"]]
                times.setdefault(b["name"], []).append(us)
        for name, values in times.items():
            runs.setdefault((name, side), []).append((statistics.median(values), min(values), max(values)))
for name in dict.fromkeys(name for name, _ in runs):
    print(name)
    for side in (0, 1):
        cells = " / ".join(f"{m:.2f} ({lo:.2f} to {hi:.2f})" for m, lo, hi in runs[(name, side)])
        print(f"  {('before', 'after')[side]:6} {cells}  [{names[side]}]")
    before, after = runs[(name, 0)], runs[(name, 1)]
    if max(m for m, _, _ in after) < min(lo for _, lo, _ in before):
        print("  after is faster beyond the spread")
    elif max(m for m, _, _ in before) < min(lo for _, lo, _ in after):
        print("  before is faster beyond the spread")
    else:
        print("  within the spread")
EOF
