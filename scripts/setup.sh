#!/usr/bin/env bash
# Installs every Debian package the game, its tests and benchmarks need. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  nlohmann-json3-dev libsqlite3-dev libssl-dev libcpp-httplib-dev libbox2d-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-comfortaa fonts-dejavu-core fonts-noto-color-emoji python3-fonttools
  clang libclang-rt-14-dev
  xvfb xauth x11-apps imagemagick libgl1-mesa-dri xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
