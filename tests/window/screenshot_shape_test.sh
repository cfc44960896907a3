#!/usr/bin/env bash
# A screenshot of a 1024x768 window: the game's log names what the file gets, the 960x720
# logical picture, and the PNG is that size, not the window's.
#   screenshot_shape_test.sh GAME WORKDIR [game options...]
# Exit 77 (skipped) when xvfb-run is not installed.
set -u
game=$1 work=$2
shift 2
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is not installed (apt-get install xvfb)"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work/data"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" --data-dir "$work/data" --window 1024x768 --screenshot "$work/shot.png" --screenshot-at 1 "$@" >"$work/game.log" 2>&1
rc=$?
cat "$work/game.log"
[ $rc -eq 0 ] || { echo "FAILED: the game exited with $rc"; exit 1; }
grep -q "screenshot: $work/shot.png gets the game's 960x720 logical picture" "$work/game.log" ||
  { echo "FAILED: the log does not say the file gets the 960x720 logical picture"; exit 1; }
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$work/shot.png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
[ "$size" = "960x720" ] || { echo "FAILED: the PNG is $size, not 960x720"; exit 1; }
echo "ok: 960x720 written and said"
