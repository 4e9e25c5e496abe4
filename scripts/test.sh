#!/usr/bin/env bash
# Sets the machine up, builds everything with sanitizers, runs a bounded fuzz pass of each fuzz
# target, then every test (the test summary is the last thing printed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
if [ "${CAT_VILLAGE_SKIP_FUZZ:-0}" != "1" ]; then
  bash scripts/fuzz.sh "${CAT_VILLAGE_FUZZ_SECONDS:-60}"
fi
ctest --preset debug
