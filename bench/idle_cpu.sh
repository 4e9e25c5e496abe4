#!/usr/bin/env bash
# Idle CPU of the game in a real window under Xvfb: how much of one core the game uses while
# nobody touches it, with the window shown, unmapped (what a window manager does on minimise)
# and unfocused. Each run starts the game in a fresh save folder, waits until the start-up is
# over, puts the window in the case's state and reads the process's CPU time (every thread,
# the GL rasteriser's included) from /proc over the measuring window. Prints each run and the
# median per case, in percent of one core.
#
#   bash bench/idle_cpu.sh                       # village screen: shown, hidden, unfocused
#   bash bench/idle_cpu.sh --scene gallery       # any scene the game knows
#   bash bench/idle_cpu.sh --startup             # the start-up screen (held on its save card)
#   bash bench/idle_cpu.sh --runs 3 --seconds 10 --cases "shown hidden"
#   bash bench/idle_cpu.sh --bin build/release/cat-village --args "--window 720x1280"
#
# Needs xvfb-run, xdotool and x11-apps (scripts/setup.sh installs them) and a built game
# (default build/release/cat-village: `cmake --preset release && cmake --build --preset release`).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/release/cat-village"
runs=5
seconds=30
settle=8
cases="shown hidden unfocused"
scene=""
startup=0
extra=""

usage() { sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --cases) cases="$2"; shift 2 ;;
    --scene) scene="$2"; shift 2 ;;
    --startup) startup=1; shift ;;
    --args) extra="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "idle_cpu: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

# One X server for every run; the rest of the script runs inside it.
if [ -z "${CV_IDLE_CPU_INNER:-}" ]; then
  for tool in xvfb-run xdotool xlogo; do
    command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is missing (bash scripts/setup.sh)" >&2; exit 2; }
  done
  [ -x "$bin" ] || { echo "idle_cpu: no game at $bin (build it, or pass --bin)" >&2; exit 2; }
  export CV_IDLE_CPU_INNER=1
  inner=(--bin "$bin" --runs "$runs" --seconds "$seconds" --settle "$settle" --cases "$cases" --scene "$scene" --args "$extra")
  [ "$startup" = 1 ] && inner+=(--startup)
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "${inner[@]}"
fi

ticks_per_second="$(getconf CLK_TCK)"
work="$(mktemp -d)"
game=""
other=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  [ -n "$other" ] && kill "$other" 2>/dev/null && wait "$other" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# utime + stime of the whole process in clock ticks (fields 14 and 15; the name in field 2 may
# hold spaces, so count from the closing parenthesis).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# The first visible window matching an xdotool search (e.g. --pid 123, --class xlogo).
window_of() {
  local id=""
  for _ in $(seq 1 100); do
    id="$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# One run of one case: sets `result` to the percentage of one core.
result=""
measure() {
  local case="$1" data="$work/save_$RANDOM$RANDOM"
  local args=(--data-dir "$root/data")
  [ -n "$scene" ] && args+=(--scene "$scene")
  # A save folder that is a file cannot be opened: the start-up stays on its save card.
  if [ "$startup" = 1 ]; then : >"$data"; else mkdir -p "$data"; fi
  # shellcheck disable=SC2086
  CAT_VILLAGE_DATA_DIR="$data" "$bin" "${args[@]}" $extra >"$work/game.log" 2>&1 &
  game=$!
  local window
  if ! window="$(window_of --pid "$game")"; then
    echo "idle_cpu: the game opened no window; its output:" >&2
    cat "$work/game.log" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep "$settle"
  case "$case" in
    shown) ;;
    hidden) xdotool windowunmap --sync "$window" ;;
    unfocused)
      xlogo -geometry 100x100+1100+10 2>/dev/null &
      other=$!
      local logo
      logo="$(window_of --class xlogo)" || { echo "idle_cpu: xlogo opened no window" >&2; exit 1; }
      xdotool windowfocus --sync "$logo"
      ;;
    *) echo "idle_cpu: unknown case $case (shown, hidden, unfocused)" >&2; exit 2 ;;
  esac
  sleep 1  # the change of state settles
  kill -0 "$game" 2>/dev/null || { echo "idle_cpu: the game ended early:" >&2; cat "$work/game.log" >&2; exit 1; }
  local before after
  before="$(cpu_ticks "$game")"
  sleep "$seconds"
  after="$(cpu_ticks "$game")"
  kill "$game"; wait "$game" 2>/dev/null || true; game=""
  if [ -n "$other" ]; then kill "$other"; wait "$other" 2>/dev/null || true; other=""; fi
  result="$(awk -v t="$((after - before))" -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }')"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

what="${scene:-village screen (default start)}"
[ "$startup" = 1 ] && what="start-up screen (save card)"
echo "idle CPU, % of one core: $what, $runs runs of ${seconds}s each, $(basename "$bin")"
for case in $cases; do
  results=()
  for _ in $(seq 1 "$runs"); do
    measure "$case"
    results+=("$result")
  done
  printf '%-10s median %5s   runs: %s\n' "$case" "$(printf '%s\n' "${results[@]}" | median)" "${results[*]}"
done
