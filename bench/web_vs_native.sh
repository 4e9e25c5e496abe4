#!/usr/bin/env bash
# The village frame of the browser build beside the desktop's, in one run: the same benchmark
# (bench_village) built natively (build/release) and for the web (build/web, run by node, whose
# V8 is the engine Chromium runs the page with), one after the other on the same machine, and
# the ratio of their medians per case.
#
#   bash bench/web_vs_native.sh                  # both builds must exist (scripts/bench.sh, scripts/web/build.sh)
#   bash bench/web_vs_native.sh --repetitions 5
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native="$root/build/release/bench/bench_village"
web="$root/build/web/bench/bench_village.js"
reps=3
while [ $# -gt 0 ]; do
  case "$1" in
    --repetitions) reps="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web_vs_native.sh: unknown flag \"$1\"" >&2; exit 2 ;;
  esac
done
for f in "$native" "$web"; do
  [ -f "$f" ] || { echo "web_vs_native.sh: $f is missing (build it first)" >&2; exit 1; }
done

filter='BM_VillageFrameWithoutRender/|BM_VillageRenderOnly/|BM_VillageFrame/'
args=(--benchmark_filter="$filter" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true
      --benchmark_format=json)
# JSON, not CSV: the cases report different counters, which the CSV report cannot hold.
medians() {  # json on stdin -> "name ms" per median row
  python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        print(b["run_name"], b["real_time"] * scale)
'
}
echo "native: $native"
native_out=$("$native" "${args[@]}" 2>/dev/null | medians)
echo "web:    node $web"
web_out=$(cd "$root/build/web/bench" && node --no-experimental-fetch "$web" "${args[@]}" 2>/dev/null | medians)
printf '%-48s %10s %10s %7s\n' case "native ms" "web ms" ratio
while read -r name ms; do
  w=$(awk -v n="$name" '$1 == n { print $2 }' <<<"$web_out")
  [ -n "$w" ] || w=nan
  printf '%-48s %10.3f %10.3f %7.2f\n' "$name" "$ms" "$w" "$(awk -v a="$w" -v b="$ms" 'BEGIN { print (b > 0 ? a / b : 0) }')"
done <<<"$native_out"
