#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side, at most one per core, each
# for a bounded time (seconds: the first argument, else CAT_VILLAGE_FUZZ_SECONDS, else 60).
# Each target's own output goes to build/fuzz/logs/<target>.log; this prints one line per target
# as it ends (its coverage, or what it found) and one closing line. Exits non-zero when any target
# found a problem; the input that shows it is kept next to the log.
#
#   CAT_VILLAGE_FUZZ_JOBS   targets at a time (default: the number of cores)
#   CAT_VILLAGE_FUZZ_BUILD  build folder (default build/fuzz, the "fuzz" preset)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${CAT_VILLAGE_FUZZ_SECONDS:-60}}"
build="${CAT_VILLAGE_FUZZ_BUILD:-build/fuzz}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz: the time must be a whole number of seconds, not \"$seconds\"" >&2
  exit 2
fi

mapfile -t targets < <(cd fuzz && ls fuzz_*.cpp 2>/dev/null | sed 's/\.cpp$//')
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets"
  exit 0
fi

if [ "$build" = "build/fuzz" ]; then
  cmake --preset fuzz -DCV_FUZZ_SECONDS="$seconds" >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCAT_VILLAGE_FUZZ=ON -DCAT_VILLAGE_TESTS=OFF -DCAT_VILLAGE_BENCH=OFF \
    -DCV_FUZZ_SECONDS="$seconds" >/dev/null
fi
cmake --build "$build" --target "${targets[@]}"

jobs="${CAT_VILLAGE_FUZZ_JOBS:-$(nproc)}"
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1
[ "$jobs" -le ${#targets[@]} ] || jobs=${#targets[@]}
logs="$build/logs"
mkdir -p "$logs"
echo "fuzz: ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time (logs in $logs)"

# One fuzz target: new finds go to the build tree's corpus, the committed seeds are read as well.
run_target() {
  local target="$1" short="${1#fuzz_}"
  local work="$build/fuzz/corpus_$short"
  mkdir -p "$work" "$logs/$target"
  exec "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$logs/$target/" "$work" "fuzz/corpus_$short" >"$logs/$target.log" 2>&1
}

# "cov: 1234 ft: 5678 corp: 90/12Kb exec/s: 4567" from the last status line of a log.
coverage_of() {
  grep -E '(DONE|pulse|NEW|REDUCE|INITED).* cov: ' "$1" | tail -n 1 |
    sed -E 's/.* (cov: [0-9]+) (ft: [0-9]+) (corp: [^ ]+).* (exec\/s: [0-9]+).*/\1 \2 \3 \4/;t;s/.*(cov: [0-9]+).*/\1/'
}

declare -A names=()
failed=()
held=0
report() {
  local pid="$1" code="$2" target="${names[$1]}" log="$logs/${names[$1]}.log"
  if [ "$code" -eq 0 ]; then
    held=$((held + 1))
    printf 'fuzz: %-22s held   %s\n' "$target" "$(coverage_of "$log")"
  else
    failed+=("$target")
    local what
    what=$(grep -m1 -E '^==[0-9]+==ERROR|^SUMMARY|deadly signal|ERROR: libFuzzer' "$log" || true)
    printf 'fuzz: %-22s FAILED (exit %s) %s\n' "$target" "$code" "${what:-see the log}"
    echo "      log: $log; the input that shows it: $(ls "$logs/$target"/* 2>/dev/null | head -n 1)"
    tail -n 15 "$log" | sed 's/^/      | /'
  fi
  unset "names[$pid]"
}

for target in "${targets[@]}"; do
  while [ ${#names[@]} -ge "$jobs" ]; do
    code=0
    wait -n -p done_pid || code=$?
    report "$done_pid" "$code"
  done
  run_target "$target" &
  names[$!]="$target"
done
while [ ${#names[@]} -gt 0 ]; do
  code=0
  wait -n -p done_pid || code=$?
  report "$done_pid" "$code"
done

if [ ${#failed[@]} -eq 0 ]; then
  echo "fuzz: all ${#targets[@]} targets held for ${seconds} s each"
else
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets found a problem: ${failed[*]}"
  exit 1
fi
