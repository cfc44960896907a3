#!/usr/bin/env bash
# Builds Draugheim and runs its whole test suite. With --asan, in the sanitizer build.
# DRAUG_WERROR=ON in the environment makes every warning an error (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
[ "${1:-}" = "--asan" ] && preset=asan
scripts/install-deps.sh
cmake --preset "$preset" -DDRAUG_WERROR="${DRAUG_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
