#!/usr/bin/env bash
# Installs this build tree and checks what a player's desktop gets.
#   install_test.sh run      CMAKE BUILD_DIR INPUT   the install, moved to another prefix, plays
#                                                    headless and in a (dummy) window from another
#                                                    folder, reading only its own data
#   install_test.sh validate CMAKE BUILD_DIR INPUT   desktop-file-validate and appstreamcli pass,
#                                                    and the entry, icon and metadata agree
#   install_test.sh package  CPACK BUILD_DIR INPUT   the .deb and the tarball: the .deb unpacked
#                                                    into a throw-away root (dpkg -x) plays from
#                                                    its menu entry's command, its dependencies,
#                                                    fonts, manual page, version and metadata are
#                                                    right; the tarball plays from its launcher
# DRAUG_EMULATOR: a cross build's emulator for the installed game.
set -u
mode=$1 tool=$2 build=$3 input=$(realpath "$4")
id=org.draugheim.draugheim

need=()
case $mode in
  validate) need=(desktop-file-validate appstreamcli) ;;
  package) need=(dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli) ;;
esac
for t in "${need[@]}"; do
  if ! command -v "$t" >/dev/null; then
    echo "SKIPPED: $t is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/draugheim-install.XXXXXX") || exit 1
work=$(realpath "$work")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/elsewhere" "$work/xdg"

status=0
fail() { echo "FAILED: $*"; status=1; }

# PNG width and height from the IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $3*256+$4, $7*256+$8}'; }

# play LABEL DATA HEADLESS|WINDOW COMMAND...: the game started by COMMAND from a folder of its
# own plays from the start menu into the longhouse, reading DATA's content and assets only.
play() {
  local label=$1 data=$2 how=$3
  shift 3
  local args=(--seconds 2.5 --input "$input" --dump-file "$work/dump-$label.json" --dump)
  [ "$how" = headless ] && args+=(--headless)
  local log="$work/$label.log"
  (cd "$work/elsewhere" && unset DRAUGHEIM_CONTENT_DIR DRAUGHEIM_ASSETS_DIR DRAUGHEIM_DATA_DIR &&
   XDG_DATA_HOME="$work/xdg" "$@" "${args[@]}") >"$log" 2>&1
  local rc=$?
  cat "$log"
  [ $rc -eq 0 ] || fail "($label) the installed game exited with $rc"
  grep -q "content from $data/content, assets from $data/assets, profile and options in $work/xdg/Skaldhall/Draugheim" "$log" ||
    fail "($label) the game did not read $data and the player's data folder"
  grep -E "ERROR|cannot|not found|no index|missing" "$log" && fail "($label) something was not read from the install (lines above)"
  grep -q '"scene": "Longhouse_2"' "$work/dump-$label.json" 2>/dev/null ||
    fail "($label) the start menu's Play did not lead into the longhouse"
  [ -z "$(ls -A "$work/elsewhere")" ] || fail "($label) the game wrote into the folder it was started from"
}

# validate PREFIX: the menu entry and the metadata pass Debian's validators, the entry starts
# an installed program and shows an installed icon of every size, and the metadata launches it.
validate() {
  local prefix=$1
  local desktop="$prefix/share/applications/$id.desktop"
  local metainfo="$prefix/share/metainfo/$id.metainfo.xml"
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net $metainfo"
  local exec_name icon
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$prefix/bin/$exec_name" ] || [ -x "$prefix/games/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ "$icon" = "$id" ] || fail "the entry's icon is '$icon', not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metadata does not launch $id.desktop"
  grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
  grep -q "<provides>.*<id>org.draugheim.Draugheim</id>" <(tr -d '\n' <"$metainfo") ||
    fail "the metadata no longer provides the first releases' id org.draugheim.Draugheim"
  local icons=0 dir size png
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
  echo "checked: the menu entry, $icons icon sizes and the metadata under $prefix"
}

if [ "$mode" = run ] || [ "$mode" = validate ]; then
  prefix="$work/first prefix"
  if ! "$tool" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAILED: cmake --install into $prefix"
    exit 1
  fi
fi

if [ "$mode" = run ]; then
  # Moved to a prefix of another name after the install: only relative paths can find the data.
  # Nothing above it is a build tree, so the build's content is out of reach.
  moved="$work/moved/Ærø prefix"
  mkdir -p "$work/moved"
  mv "$prefix" "$moved"
  for f in bin/draugheim share/draugheim/content/game.json share/draugheim/content/scenes/StartMenu.json \
           share/draugheim/content/input/actions.json share/draugheim/assets/index.json \
           share/draugheim/assets/sprites/player.png share/draugheim/assets/fonts/DejaVuSans.ttf \
           share/man/man6/draugheim.6.gz share/doc/draugheim/copyright; do
    [ -f "$moved/$f" ] || fail "$f is not installed"
  done
  [ -e "$moved/share/draugheim/content/art" ] && fail "the art sources are installed (only the build reads them)"
  [ -e "$moved/draugheim" ] && fail "the tarball's launcher is installed into the prefix"
  find "$moved" -name draugheim-build-tree.txt | grep -q . && fail "the build tree's file is installed"
  for how in headless window; do
    play "$how" "$moved/share/draugheim" $how ${DRAUG_EMULATOR:-} "$moved/bin/draugheim"
  done
  [ $status = 0 ] && echo "OK: the install, moved to '$moved', plays from its own data"
  exit $status
fi

if [ "$mode" = validate ]; then
  validate "$prefix"
  [ $status = 0 ] && echo "OK: the menu entry, the icons and the metadata are valid and agree"
  exit $status
fi

# package
if ! (cd "$work" && "$tool" --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAILED: cpack in $build"
  exit 1
fi
debs=("$work"/out/draugheim_*.deb)
tarballs=("$work"/out/draugheim-*-linux-*.tar.gz)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { ls "$work/out"; echo "FAILED: cpack made no single draugheim_*.deb"; exit 1; }
[ ${#tarballs[@]} = 1 ] && [ -f "${tarballs[0]}" ] || { ls "$work/out"; echo "FAILED: cpack made no single draugheim-*-linux-*.tar.gz"; exit 1; }
deb=${debs[0]} tarball=${tarballs[0]}
root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAILED: dpkg-deb -x $deb"; exit 1; }
field() { dpkg-deb -f "$deb" "$1"; }

# One version everywhere: the package, its file names, the program, the metadata, the changelog.
version=$(field Version)
arch=$(field Architecture)
[ "$(basename "$deb")" = "draugheim_${version}_${arch}.deb" ] || fail "the package's file $(basename "$deb") is not draugheim_${version}_${arch}.deb"
case "$(basename "$tarball")" in
  "draugheim-$version-linux-x86_64.tar.gz"|"draugheim-$version-linux-aarch64.tar.gz") ;;
  *) fail "the tarball $(basename "$tarball") is not draugheim-$version-linux-MACHINE.tar.gz" ;;
esac
game=$(ls "$root"/usr/games/draugheim "$root"/usr/bin/draugheim 2>/dev/null | head -1)
[ -n "$game" ] || fail "the package has no usr/games/draugheim"
[ "$(${DRAUG_EMULATOR:-} "$game" --version)" = "draugheim $version" ] || fail "draugheim --version is not 'draugheim $version'"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metadata's release is not $version"
zcat "$root/usr/share/doc/draugheim/changelog.gz" | head -1 | grep -q "^draugheim ($version) " || fail "the changelog's first entry is not $version"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$root/usr/share/doc/draugheim/copyright" ||
  fail "usr/share/doc/draugheim/copyright is missing or not in Debian's format"

# The libraries are those the program links, found by dpkg-shlibdeps; the fonts are Debian's.
depends=$(field Depends)
echo "Depends: $depends"
for dep in "libsdl2-2.0-0 (>= " "libsdl2-mixer-2.0-0 (>= " "libsdl2-ttf-2.0-0 (>= " "libsdl2-image-2.0-0 (>= " "libc6 (>= " fonts-dejavu-core; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks '$dep'"
done
fonts=0
for link in "$root"/usr/share/draugheim/assets/fonts/*.ttf; do
  [ -e "$link" ] || [ -L "$link" ] || continue
  fonts=$((fonts + 1))
  target=$(readlink "$link") || { fail "$link is a copy, not a link to fonts-dejavu-core's font"; continue; }
  installed=$(realpath -m "/usr/share/draugheim/assets/fonts/$target")
  dpkg -S "$installed" 2>/dev/null | grep -q "^fonts-dejavu-core: " || fail "$link points to $installed, which fonts-dejavu-core does not install"
  # The throw-away root stands in for a system with the dependency installed.
  mkdir -p "$root$(dirname "$installed")" && cp "$installed" "$root$installed"
done
[ $fonts -gt 0 ] || fail "the package has no fonts"

# The manual page is the program's --help.
man_page="$root/usr/share/man/man6/draugheim.6.gz"
zcat "$man_page" | head -1 | grep -q '^\.TH DRAUGHEIM 6 ".*" "draugheim '"$version"'"' || fail "$man_page has no heading for draugheim $version"
for option in $(${DRAUG_EMULATOR:-} "$game" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
  zcat "$man_page" | grep -qF "\\fB${option//-/\\-}\\fR" || fail "the manual page does not list $option"
done
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man reports on the manual page: $warnings"
fi

validate "$root/usr"
# The menu entry's command, as a desktop runs it: by name, from the package's program folders.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
exec_program=$(PATH="$root/usr/games:$root/usr/bin" command -v "${exec_line%% *}")
if [ -n "$exec_program" ]; then
  play package "$root/usr/share/draugheim" headless ${DRAUG_EMULATOR:-} "$exec_program" ${exec_line#"${exec_line%% *}"}
else
  fail "the menu entry's command '$exec_line' is in none of the package's program folders"
fi

# The tarball: unpacked anywhere, started by its launcher, also through a link to it.
unpacked="$work/unpacked here/Ærø"
mkdir -p "$unpacked" "$work/links"
tar -xzf "$tarball" -C "$unpacked" || fail "tar -xzf $tarball"
top="$unpacked/$(basename "$tarball" .tar.gz)"
[ -x "$top/draugheim" ] || fail "the tarball has no launcher at $(basename "$top")/draugheim"
ls "$top"/lib/libbox2d.so.* >/dev/null 2>&1 || fail "the tarball does not carry Box2D"
grep -q "Erin Catto" "$top/lib/libbox2d.copyright" 2>/dev/null || fail "the tarball carries Box2D without its notice"
[ -f "$top/share/draugheim/assets/fonts/DejaVuSans.ttf" ] && [ ! -L "$top/share/draugheim/assets/fonts/DejaVuSans.ttf" ] ||
  fail "the tarball's fonts are not its own files"
ln -s "$top/draugheim" "$work/links/draugheim"
if [ -z "${DRAUG_EMULATOR:-}" ]; then
  # The loader, telling what it loads, takes Box2D from the tarball rather than the system.
  LD_DEBUG=libs "$work/links/draugheim" --version 2>&1 | grep -qF "calling init: $top/lib/libbox2d.so.2" ||
    fail "the launcher does not load the tarball's own Box2D"
  play tarball "$top/share/draugheim" headless "$work/links/draugheim"
else
  # The launcher is a shell script; under emulation the program itself is started.
  play tarball "$top/share/draugheim" headless env LD_LIBRARY_PATH="$top/lib" $DRAUG_EMULATOR "$top/$(ls "$top" | grep -x -e games -e bin)/draugheim"
fi

[ $status = 0 ] && echo "OK: $(basename "$deb") and $(basename "$tarball") play from where they are unpacked; Depends: $depends"
exit $status
