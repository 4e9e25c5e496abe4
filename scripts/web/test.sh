#!/usr/bin/env bash
# Builds the browser version (scripts/web/build.sh) and tests it: every test program of the
# web build under node, then the page itself in headless Chromium (tests/web/run.sh). Ends
# with one line, "web: N passed, M failed" (each test once, each browser test once).
set -uo pipefail
cd "$(dirname "$0")/../.."

if ! bash scripts/web/build.sh; then
  echo "web: the build failed (see above), nothing was tested"
  echo "web: 0 passed, 1 failed"
  exit 1
fi

. scripts/lib/run_ctest.sh
run_ctest web
total=$CTEST_TOTAL
failed=$CTEST_FAILED
passed=$((total - failed))

browser_log=$(mktemp)
CAT_VILLAGE_WEB_BUILD="$PWD/build/web" bash tests/web/run.sh 2>&1 | tee "$browser_log"
browser_code=${PIPESTATUS[0]}
# node --test's own summary: "# pass N" and "# fail M"
b_pass=$(sed -n -E 's/^# pass ([0-9]+)$/\1/p' "$browser_log" | tail -n 1)
b_fail=$(sed -n -E 's/^# fail ([0-9]+)$/\1/p' "$browser_log" | tail -n 1)
rm -f "$browser_log"
b_pass=${b_pass:-0}
b_fail=${b_fail:-0}
if [ "$browser_code" -ne 0 ] && [ "$b_fail" -eq 0 ]; then b_fail=1; fi

echo "web: $((passed + b_pass)) passed, $((failed + b_fail)) failed"
[ $((failed + b_fail)) -eq 0 ]
