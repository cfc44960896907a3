#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Draugheim needs.
# Safe to run again; works as root or through sudo.
set -euo pipefail
PKGS=(
  g++ cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev
  libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xdotool imagemagick python3
  desktop-file-utils appstream dpkg-dev
  clang libclang-rt-14-dev
)
# --arm64: also the cross compiler, qemu-user and the arm64 builds of the same libraries
# (multiarch), for scripts/cross-arm64.sh. jack is named so that apt keeps the host's JACK 1.
ARM64_PKGS=(
  g++-aarch64-linux-gnu qemu-user file
  libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64
  libjack-dev:arm64 libjack0:arm64
  libbox2d-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libvorbis-dev:arm64 libogg-dev:arm64
)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ "${1:-}" = "--arm64" ]; then
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $SUDO dpkg --add-architecture arm64
    $SUDO apt-get update -qq
  fi
  PKGS+=("${ARM64_PKGS[@]}")
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is already installed"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
