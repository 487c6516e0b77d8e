#!/usr/bin/env bash
# Installs the Debian packages the game's build needs, where missing.
# Sourced by tools/play and tools/test; tools/test adds the test tools to
# GAME_PACKAGES (GAME_TEST_PACKAGES) before it installs.
set -euo pipefail

GAME_PACKAGES=(
  cmake ninja-build g++ pkg-config
  zlib1g-dev libpng-dev libjpeg-dev
  libsdl2-dev libepoxy-dev libopenal-dev libfreetype-dev libfontconfig-dev
  libavformat-dev libavcodec-dev libswresample-dev
  fonts-dejavu-core libgl1-mesa-dri libx11-dev
)

# What only the tests, the benchmarks and the fuzz targets need: GoogleTest,
# Google Benchmark, clang with its fuzzer runtime, a virtual X display and
# the key presser of the whole-program tests.
GAME_TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool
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
