#!/usr/bin/env bash
# Runs the game from a copy of itself whose folders cannot be listed, in a path with spaces
# and non-ASCII letters: everything it reads must be found by name (the build's index), and
# every path must pass through intact.
#   copy_run_test.sh GAME CONTENT_DIR ASSETS_DIR WORKDIR     (DRAUG_EMULATOR: a cross build's)
set -u
game=$1 content=$2 assets=$3 work=$4
home="$work/Drömmar på Ærø/spel med mellanslag"
rm -rf "$work" && mkdir -p "$home" "$work/data"
cp "$game" "$home/draugheim"
cp -r "$content" "$home/content"
rm -rf "$home/content/art"
cp -r "$assets" "$home/assets"
# Folders: pass-through only (no read bit), files readable; nothing the game could list.
find "$work" -type d -exec chmod 0711 {} +
find "$home" -type f -exec chmod 0644 {} +
chmod 0755 "$home/draugheim"
chmod 0777 "$work/data"
run=()
# Root reads any folder: the game runs as nobody then, for whom the folders are closed.
if [ "$(id -u)" = 0 ]; then run=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
if "${run[@]}" ls "$home/content/scenes" >/dev/null 2>&1; then
  echo "FAILED: the copy's folders can still be listed, so the run would show nothing"
  exit 1
fi
unset DRAUGHEIM_CONTENT_DIR DRAUGHEIM_ASSETS_DIR DRAUGHEIM_DATA_DIR
status=0
# Headless (content only), then a window on SDL's dummy video driver, which draws in memory:
# sheets, pictures, fonts and sounds are all loaded from the copy.
for mode in --headless --window; do
  args=(--scene SampleScene --seconds 3 --data-dir "$work/data")
  [ "$mode" = --headless ] && args+=(--headless)
  log="$work/run${mode}.log"
  (cd / && "${run[@]}" ${DRAUG_EMULATOR:-} "$home/draugheim" "${args[@]}") >"$log" 2>&1
  rc=$?
  cat "$log"
  if [ $rc -ne 0 ]; then
    echo "FAILED ($mode): the game exited with $rc"
    status=1
  fi
  if grep -E "ERROR|cannot|not found|no index|text is off|missing" "$log"; then
    echo "FAILED ($mode): something was not read from the copy (lines above)"
    status=1
  fi
done
[ $status = 0 ] && echo "OK: played from an unlistable copy in '$home'"
exit $status
