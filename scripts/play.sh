#!/usr/bin/env bash
# Sets the machine up, builds the optimised game (and the playthrough bot beside it, which the
# README's pacing command runs) and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target cat-village playthrough
exec ./build/release/cat-village "$@"
