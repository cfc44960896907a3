#!/usr/bin/env bash
# The long versions of the robustness checks that ctest runs briefly.
#
#   scripts/robustness.sh kills [N]       N kills (default 500) of the game during purchases
#                                         and option changes; every store must read back whole
#   scripts/robustness.sh soak [MINUTES] [PLAYER]  the headless game played by the player bot
#                                         for MINUTES of game time (default 30, PLAYER average;
#                                         also beginner, good, or random input), RSS and
#                                         entities every 30 s; RSS must stay within 2 %
#   scripts/robustness.sh disk [MINUTES] [ROUNDS]  the bot plays MINUTES of game time (default 10)
#                                         over data folders that say no (unreadable, a pipe,
#                                         an I/O error, read-only, write-only), ROUNDS times
#                                         (default 3); the profile must never be lost or
#                                         written over
#   scripts/robustness.sh fuzz [SECONDS]  every fuzz target for SECONDS each (default 600),
#                                         side by side, in the clang fuzz build
#
# kills, soak and disk use the release build (built here if needed); fuzz uses build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-}"; shift || true

release() {
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 --target "$@" >/dev/null
}

case "$what" in
  kills)
    release draugheim
    python3 tests/robust/kill_loop.py build/release/src/draugheim --kills "${1:-500}"
    ;;
  soak)
    release draug_soak
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      build/release/tests/robust/draug_soak --minutes "${1:-30}" --player "${2:-average}" --sample 30 --rss-limit 2 --check
    ;;
  disk)
    release draugheim
    python3 tests/robust/hostile_disk.py build/release/src/draugheim --seconds "$(( ${1:-10} * 60 ))" --rounds "${2:-3}"
    ;;
  fuzz)
    exec scripts/fuzz.sh --seconds "${1:-600}"
    ;;
  *)
    sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
