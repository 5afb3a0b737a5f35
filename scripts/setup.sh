#!/usr/bin/env bash
# Installs the Debian packages Tallyra needs (only the missing ones) and
# configures and builds it in ./build. Sourced by run.sh and test.sh.
set -euo pipefail

TALLYRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TALLYRA_BUILD="${TALLYRA_BUILD:-$TALLYRA_ROOT/build}"

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev libqcustomplot-dev qt6-svg-dev libgl-dev
  libeigen3-dev libboost-math-dev libfast-float-dev libisal-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-datavisualization-dev qt6-declarative-dev libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core tango-icon-theme
)

install_missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  # Update the package lists once, only when something must be installed.
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_tallyra() {
  if [ ! -f "$TALLYRA_BUILD/build.ninja" ]; then
    cmake -S "$TALLYRA_ROOT" -B "$TALLYRA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$TALLYRA_BUILD" --parallel "$(nproc)"
}

install_missing_packages
build_tallyra
