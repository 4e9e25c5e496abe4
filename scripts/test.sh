#!/usr/bin/env bash
# Sets the machine up, builds everything with sanitizers, fuzzes every fuzz target for a bounded
# time (side by side, see scripts/fuzz.sh), runs every test, and ends with one line that sums up
# the whole run: "N passed, M failed", counting each test and each fuzz target once.
#
#   CAT_VILLAGE_SKIP_FUZZ=1        no fuzzing (the clang build is skipped too)
#   CAT_VILLAGE_FUZZ_SECONDS=N     seconds each fuzz target runs (default 60)
#   CAT_VILLAGE_SKIP_WEB=1         no browser version (scripts/web/test.sh is skipped)
set -uo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)

. scripts/lib/run_ctest.sh

closing() {  # passed failed what
  local elapsed=$(($(date +%s) - started))
  echo "test.sh: $3, in $((elapsed / 60)) min $((elapsed % 60)) s"
  echo "$1 passed, $2 failed"
}

if ! bash scripts/setup.sh || ! cmake --preset debug >/dev/null || ! cmake --build --preset debug; then
  closing 0 1 "the build failed (see above), nothing was tested"
  exit 1
fi

fuzz_targets=$(ls fuzz/fuzz_*.cpp 2>/dev/null | wc -l)
fuzz_seconds="${CAT_VILLAGE_FUZZ_SECONDS:-60}"
fuzz_failed=0
fuzz_what="no fuzzing (CAT_VILLAGE_SKIP_FUZZ=1)"
if [ "${CAT_VILLAGE_SKIP_FUZZ:-0}" != "1" ] && [ "$fuzz_targets" -gt 0 ]; then
  fuzz_log=$(mktemp)
  bash scripts/fuzz.sh "$fuzz_seconds" | tee "$fuzz_log"
  fuzz_code=${PIPESTATUS[0]}
  # The targets that did not hold; when the fuzz build itself broke, all of them.
  fuzz_failed=$(grep -c '^fuzz: .* FAILED' "$fuzz_log" || true)
  if [ "$fuzz_code" -ne 0 ] && [ "$fuzz_failed" -eq 0 ]; then fuzz_failed=$fuzz_targets; fi
  rm -f "$fuzz_log"
  fuzz_what="$fuzz_targets fuzz targets of ${fuzz_seconds} s"
else
  fuzz_targets=0
fi

run_ctest debug
tests_total=$CTEST_TOTAL
tests_failed=$CTEST_FAILED

# The browser version: its own build, its tests under node and the page in headless Chromium.
web_passed=0
web_failed=0
web_what="no browser version (CAT_VILLAGE_SKIP_WEB=1)"
if [ "${CAT_VILLAGE_SKIP_WEB:-0}" != "1" ]; then
  web_log=$(mktemp)
  bash scripts/web/test.sh 2>&1 | tee "$web_log"
  web_line=$(grep -E '^web: [0-9]+ passed, [0-9]+ failed$' "$web_log" | tail -n 1)
  rm -f "$web_log"
  if [ -n "$web_line" ]; then
    web_passed=$(sed -E 's/^web: ([0-9]+) passed.*/\1/' <<<"$web_line")
    web_failed=$(sed -E 's/.*passed, ([0-9]+) failed$/\1/' <<<"$web_line")
  else
    web_failed=1
  fi
  web_what="$((web_passed + web_failed)) of the browser version"
fi

passed=$((tests_total - tests_failed + fuzz_targets - fuzz_failed + web_passed))
failed=$((tests_failed + fuzz_failed + web_failed))
[ "$passed" -ge 0 ] || passed=0
closing "$passed" "$failed" "$tests_total tests, $fuzz_what and $web_what"
[ "$failed" -eq 0 ]
