# Sourced by the test scripts: run_ctest PRESET runs `ctest --preset PRESET`, shows its output
# tidied, and sets CTEST_TOTAL and CTEST_FAILED from ctest's own summary ("100% tests passed,
# 0 tests failed out of 1234"); no summary, or a failing ctest without failures, counts one.

# ctest pads every test name to the longest one, and names a parameterised test with its
# parameter's bytes: both are cut, so that each line reads at a glance.
tidy_ctest() {
  sed -u -E -e 's/  # GetParam\(\) = .*( \.{3,} )/\1/' \
    -e 's/  # GetParam\(\) = .*( \((Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted|Exception|ILLEGAL|BUS|Child aborted)[^)]*\))$/\1/' \
    -e 's/  # GetParam\(\) = .*$//' -e 's/ \.{3,} / ... /'
}

run_ctest() {
  local log code summary
  log=$(mktemp)
  ctest --preset "$1" 2>&1 | tee "$log" | tidy_ctest
  code=${PIPESTATUS[0]}
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [ -n "$summary" ]; then
    CTEST_TOTAL=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    CTEST_FAILED=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
  else
    CTEST_TOTAL=0
    CTEST_FAILED=1  # ctest ended without its summary
  fi
  if [ "$code" -ne 0 ] && [ "$CTEST_FAILED" -eq 0 ]; then CTEST_FAILED=1; fi
}
