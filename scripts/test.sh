#!/usr/bin/env bash
# Builds Draugheim and runs its whole test suite. With --asan, in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
[ "${1:-}" = "--asan" ] && preset=asan
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
