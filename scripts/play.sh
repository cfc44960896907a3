#!/usr/bin/env bash
# Builds Draugheim (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target draugheim assets
exec build/release/src/draugheim "$@"
