#!/usr/bin/env bash
# Runs the game in a virtual X display, takes a screenshot after 1.5 s and checks it.
#   screenshot_test.sh GAME CHECKER WORKDIR [game options...]
# Exit 77 (skipped) when xvfb-run is not installed, or when REQUIRE_FILE is set and missing.
set -u
game=$1 checker=$2 work=$3
shift 3
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is not installed (apt-get install xvfb), so the game's window cannot be opened here"
  exit 77
fi
if [ -n "${REQUIRE_FILE:-}" ] && [ ! -f "$REQUIRE_FILE" ]; then
  echo "SKIPPED: $REQUIRE_FILE does not exist yet"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work/data"
# A real X window in the virtual display, whatever the test run set (it sets the dummy driver
# for the other tests); no sound card needed.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# In a sanitizer build, the X11, D-Bus and Mesa libraries behind a real window leave
# allocations of their own at exit; leaks of the game's code are checked by the tests that
# run on SDL's dummy drivers. Everything else the sanitizers catch still fails the run.
own_asan_options=${ASAN_OPTIONS:-}
x_asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
ASAN_OPTIONS=$x_asan_options xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --data-dir "$work/data" --screenshot "$work/shot.png" --screenshot-at 1.5 "$@" >"$work/game.log" 2>&1
rc=$?
cat "$work/game.log"
if [ $rc -ne 0 ]; then
  echo "FAILED: the game exited with $rc"
  exit 1
fi
if [ ! -f "$work/shot.png" ]; then
  echo "FAILED: no screenshot written"
  exit 1
fi
"$checker" "$work/shot.png"
