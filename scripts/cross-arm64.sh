#!/usr/bin/env bash
# Cross-builds the game, its asset tools and its tests for 64-bit ARM Linux (aarch64) and runs
# the headless test suite under qemu-user. The display tests (a real X window) are left out.
#   scripts/cross-arm64.sh [ctest arguments...]
# scripts/package.sh --arm64 makes the ARM64 packages with the same toolchain and libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --arm64
build=build/arm64
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DDRAUG_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" ${DRAUG_JOBS:+-j "$DRAUG_JOBS"}
file "$build/src/draugheim" | grep -q 'ARM aarch64' || { echo "cross-arm64: the game was not built for aarch64"; exit 1; }
# Under emulation everything runs several times slower: give each test more time.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900 -E '^window' "$@"
