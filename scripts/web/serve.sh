#!/usr/bin/env bash
# Builds the browser version (scripts/web/build.sh) and serves it on this machine:
# open http://127.0.0.1:8080/cat-village.html (a phone on the same network needs the
# machine's address and --bind 0.0.0.0: CAT_VILLAGE_WEB_BIND=0.0.0.0).
#
#   CAT_VILLAGE_WEB_PORT=N     port (default 8080)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh
bash scripts/web/build.sh
port="${CAT_VILLAGE_WEB_PORT:-8080}"
bind="${CAT_VILLAGE_WEB_BIND:-127.0.0.1}"
echo "web: serving build/web on http://$bind:$port/cat-village.html (Ctrl+C stops)"
exec /usr/bin/python3 -m http.server "$port" --bind "$bind" --directory build/web
