#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where missing.
# Sourced by tools/play and tools/test.
set -euo pipefail

GAME_PACKAGES=(
  cmake ninja-build g++ pkg-config
  zlib1g-dev libpng-dev libjpeg-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libopenal-dev libfreetype-dev libfontconfig-dev
  libavformat-dev libavcodec-dev libswresample-dev
  fonts-dejavu-core libgl1-mesa-dri
  xvfb xauth xdotool libx11-dev
)

game_install_packages() {
  local missing=()
  local package
  for package in "${GAME_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

GAME_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GAME_JOBS="$(nproc)"
