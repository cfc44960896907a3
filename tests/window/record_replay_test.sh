#!/usr/bin/env bash
# Plays the game for 3 seconds in a virtual X display while xdotool walks and jumps, recording
# the input; then replays the recording headless and checks that both runs end in the same
# world (the dump written by the recorded run itself against the replay's).
#   record_replay_test.sh GAME WORKDIR [game options...]
# Exit 77 (skipped) when xvfb-run or xdotool is not installed.
set -u
game=$1 work=$2
shift 2
for tool in xvfb-run xdotool; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (apt-get install xvfb xdotool), so no window session can be played here"
    exit 77
  fi
done
rm -rf "$work" && mkdir -p "$work/live" "$work/replay"
# A real X window in the virtual display, whatever the test run set (it sets the dummy driver
# for the other tests); no sound card needed.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# In a sanitizer build, the X11, D-Bus and Mesa libraries behind a real window leave
# allocations of their own at exit; leaks of the game's code are checked by the tests that
# run on SDL's dummy drivers. Everything else the sanitizers catch still fails the run.
own_asan_options=${ASAN_OPTIONS:-}
x_asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cat >"$work/play.sh" <<'PLAY'
#!/usr/bin/env bash
# Inside the virtual display: start the game, wait for its window, press keys.
set -u
work=$1 game=$2
shift 2
"$game" --data-dir "$work/live" --record "$work/rec.txt" --seed 7 --seconds 3 --dump-file "$work/a.json" "$@" \
  >"$work/live.log" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Draugheim$' | head -n1)
if [ -z "$win" ]; then
  echo "no game window appeared"
  kill $pid 2>/dev/null
  exit 1
fi
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.4
xdotool keydown d; sleep 0.7; xdotool keyup d
sleep 0.2
xdotool key space
sleep 0.3
xdotool keydown a; xdotool key space; sleep 0.4; xdotool keyup a
wait $pid
PLAY
chmod +x "$work/play.sh"

ASAN_OPTIONS=$x_asan_options xvfb-run -a -s "-screen 0 1280x720x24" "$work/play.sh" "$work" "$game" "$@"
rc=$?
cat "$work/live.log"
if [ $rc -ne 0 ]; then
  echo "FAILED: the recorded run ended with $rc"
  exit 1
fi
for f in rec.txt a.json; do
  [ -s "$work/$f" ] || { echo "FAILED: the recorded run wrote no $f"; exit 1; }
done
for line in "key D down" "key D up" "key Space down" "key A down"; do
  grep -q "^$line\$" "$work/rec.txt" || { echo "FAILED: the recording has no '$line' (the key presses did not reach the game)"; exit 1; }
done
echo "recorded $(grep -c '^frame ' "$work/rec.txt") frames, $(grep -vc '^frame \|^#' "$work/rec.txt") input events"

ASAN_OPTIONS=$own_asan_options "$game" --headless --data-dir "$work/replay" --input "$work/rec.txt" --seed 7 --dump-file "$work/b.json" "$@" \
  >"$work/replay.log" 2>&1 || { cat "$work/replay.log"; echo "FAILED: the replay did not run"; exit 1; }
if ! cmp -s "$work/a.json" "$work/b.json"; then
  echo "FAILED: the replay ended in another world than the recorded run:"
  diff "$work/a.json" "$work/b.json" | head -n 60
  exit 1
fi
echo "the replay matches the recorded run"
