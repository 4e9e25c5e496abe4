#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
for b in build/release/bench/bench_*; do [ -x "$b" ] && "$b" "$@"; done
