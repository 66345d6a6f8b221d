#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need, but only those missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev
    libsdl2-mixer-dev
    libfluidsynth-dev timgm6mb-soundfont
    libcurl4-openssl-dev
    libbenchmark-dev
    libgif-dev
    fonts-liberation2 fonts-dejavu-core
    xdg-utils xvfb xauth libx11-dev xdotool
)

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
