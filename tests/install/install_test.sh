#!/usr/bin/env bash
# Installs this build tree into a temporary prefix and checks what a player's desktop gets.
#   install_test.sh run      CMAKE BUILD_DIR INPUT   the install, moved to another prefix, plays
#                                                    headless and in a (dummy) window from another
#                                                    folder, reading only its own data
#   install_test.sh validate CMAKE BUILD_DIR INPUT   desktop-file-validate and appstreamcli pass,
#                                                    and the entry, icon and metadata agree
# DRAUG_EMULATOR: a cross build's emulator for the installed game.
set -u
mode=$1 cmake=$2 build=$3 input=$(realpath "$4")
id=org.draugheim.Draugheim

if [ "$mode" = validate ]; then
  for tool in desktop-file-validate appstreamcli; do
    if ! command -v $tool >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/draugheim-install.XXXXXX") || exit 1
work=$(realpath "$work")
trap 'rm -rf "$work"' EXIT
prefix="$work/first prefix"
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAILED: cmake --install into $prefix"
  exit 1
fi

status=0
fail() { echo "FAILED: $*"; status=1; }

# PNG width and height from the IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $3*256+$4, $7*256+$8}'; }

if [ "$mode" = run ]; then
  # Moved to a prefix of another name after the install: only relative paths can find the data.
  # Nothing above it is a build tree, so the build's content is out of reach.
  moved="$work/moved/Ærø prefix"
  mkdir -p "$work/moved" "$work/elsewhere" "$work/xdg"
  mv "$prefix" "$moved"
  for f in bin/draugheim share/draugheim/content/game.json share/draugheim/content/scenes/StartMenu.json \
           share/draugheim/content/input/actions.json share/draugheim/assets/index.json \
           share/draugheim/assets/sprites/player.png share/draugheim/assets/fonts/DejaVuSans.ttf; do
    [ -f "$moved/$f" ] || fail "$f is not installed"
  done
  [ -e "$moved/share/draugheim/content/art" ] && fail "the art sources are installed (only the build reads them)"
  find "$moved" -name draugheim-build-tree.txt | grep -q . && fail "the build tree's file is installed"

  unset DRAUGHEIM_CONTENT_DIR DRAUGHEIM_ASSETS_DIR DRAUGHEIM_DATA_DIR
  for run in headless window; do
    args=(--seconds 2.5 --input "$input" --dump-file "$work/dump-$run.json" --dump)
    [ $run = headless ] && args+=(--headless)
    log="$work/$run.log"
    (cd "$work/elsewhere" && XDG_DATA_HOME="$work/xdg" ${DRAUG_EMULATOR:-} "$moved/bin/draugheim" "${args[@]}") >"$log" 2>&1
    rc=$?
    cat "$log"
    [ $rc -eq 0 ] || fail "($run) the installed game exited with $rc"
    grep -q "content from $moved/share/draugheim/content, assets from $moved/share/draugheim/assets, profile and options in $work/xdg/Skaldhall/Draugheim" "$log" ||
      fail "($run) the game did not read the moved install's own folders and the player's data folder"
    grep -E "ERROR|cannot|not found|no index|missing" "$log" && fail "($run) something was not read from the install (lines above)"
    grep -q '"scene": "Longhouse_2"' "$work/dump-$run.json" 2>/dev/null ||
      fail "($run) the start menu's Play did not lead into the longhouse"
  done
  [ -d "$work/elsewhere" ] && [ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the folder it was started from"
  [ $status = 0 ] && echo "OK: the install, moved to '$moved', plays from its own data"
  exit $status
fi

# validate
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net $metainfo"
# The menu entry starts the installed program and shows the installed icon; the metadata
# launches that entry.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metadata does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
icons=0
for dir in "$prefix"/share/icons/hicolor/*/apps; do
  size=$(basename "$(dirname "$dir")")
  png="$dir/$icon.png"
  if [ ! -f "$png" ]; then fail "no icon $icon in $dir"; continue; fi
  [ "$(png_size "$png")" = "$size" ] || fail "$png is $(png_size "$png"), not $size"
  icons=$((icons + 1))
done
for size in 48x48 256x256; do
  [ -f "$prefix/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon (menus and launchers ask for it)"
done
[ $status = 0 ] && echo "OK: the menu entry, $icons icon sizes and the metadata are valid and agree"
exit $status
