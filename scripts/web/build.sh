#!/usr/bin/env bash
# Builds the browser version into build/web: the tools (Debian's emscripten), the libraries
# for wasm (scripts/web/build-deps.sh, cached outside the clone), then the game, its tests and
# its benchmark. The page is build/web/cat-village.html.
#
#   CAT_VILLAGE_WEB_DEPS=DIR   where the built libraries are cached (default ~/.cache/cat-village/web-deps)
set -euo pipefail
cd "$(dirname "$0")/../.."

deps_log=$(mktemp)
if ! bash scripts/web/build-deps.sh | tee "$deps_log"; then
  rm -f "$deps_log"
  echo "web: the libraries for the web did not build (see above)" >&2
  exit 1
fi
prefix=$(sed -n 's/^web-deps: //p' "$deps_log" | tail -n 1)
rm -f "$deps_log"
if [ -z "$prefix" ]; then
  echo "web: build-deps.sh did not say where it installed the libraries" >&2
  exit 1
fi

export NODE_PATH=/usr/share/nodejs
cmake --preset web -DCAT_VILLAGE_WEB_DEPS="$prefix" >/dev/null
cmake --build --preset web
echo "web: the page is build/web/cat-village.html"
