#!/usr/bin/env bash
# Runs the browser tests: every tests/web/*.test.mjs (and lib/*.test.mjs) under node --test, one
# file at a time (each drives its own headless Chromium against the game at real speed).
# Installs puppeteer-core with `npm ci` first when node_modules is missing or older than the lock.
# Ends with one line, "web tests: N passed, M failed"; exits non-zero on any failure.
#
#   CAT_VILLAGE_WEB_BUILD=DIR   the web build to test (default build/web; relative to the repo)
#   CAT_VILLAGE_CHROMIUM=PATH   the browser (default /usr/bin/chromium, installed from Debian when missing)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"

build="${CAT_VILLAGE_WEB_BUILD:-build/web}"
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
export CAT_VILLAGE_WEB_BUILD="$build"

fail() {
  echo "web tests: $1" >&2
  echo "web tests: 0 passed, 1 failed"
  exit 1
}

command -v node >/dev/null || fail "node is not installed"
# Debian's Chromium when no other browser is named (puppeteer-core never downloads one).
if [ -z "${CAT_VILLAGE_CHROMIUM:-}" ] && [ ! -x /usr/bin/chromium ]; then
  echo "web tests: installing Debian's chromium"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends chromium; } >&2 ||
    fail "could not install chromium (set CAT_VILLAGE_CHROMIUM to a Chromium to use instead)"
fi
command -v npm >/dev/null || fail "npm is not installed"

# The stamp holds the hash of the lock npm ci last installed from: a changed lock reinstalls.
stamp="$here/node_modules/.cat-village-lock.sha256"
lock_hash="$(sha256sum "$here/package-lock.json" | cut -d' ' -f1)"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$lock_hash" ] || [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "web tests: installing puppeteer-core (npm ci)"
  (cd "$here" && npm ci --no-audit --no-fund) || fail "npm ci failed in $here (see above)"
  echo "$lock_hash" >"$stamp"
fi

shopt -s nullglob
files=("$here"/*.test.mjs "$here"/lib/*.test.mjs)
[ ${#files[@]} -gt 0 ] || fail "no *.test.mjs in $here"

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
(cd "$here" && node --test --test-concurrency=1 --test-reporter=tap "${files[@]}") 2>&1 | tee "$log"
code=${PIPESTATUS[0]}

passed="$(sed -n -E 's/^# pass ([0-9]+)$/\1/p' "$log" | tail -n 1)"
failed="$(sed -n -E 's/^# fail ([0-9]+)$/\1/p' "$log" | tail -n 1)"
passed=${passed:-0}
failed=${failed:-0}
if [ "$code" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
echo "web tests: $passed passed, $failed failed"
[ "$code" -eq 0 ] && [ "$failed" -eq 0 ]
