#!/usr/bin/env bash
# Fills the Android project's asset and resource folders from a desktop build:
#   android/prepare-assets.sh [BUILD_DIR]      (default build/release)
# The game's content/ and the generated assets go into the APK's assets as "content/" and
# "assets/"; the icons made by the project's own tools become the launcher's mipmaps.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
[ -d "$build/assets" ] || { echo "prepare-assets: $build/assets is missing: run 'cmake --build --preset release --target assets' first"; exit 1; }
out=$root/android/app/build/game-assets
res=$root/android/app/build/game-res
rm -rf "$out" "$res"
mkdir -p "$out"
cp -r "$root/content" "$out/content"
rm -rf "$out/content/art"          # art sources are for the tools; the sheets are in assets/
cp -r "$build/assets" "$out/assets"
# Launcher icons by density: mdpi 48, hdpi 72, xhdpi 96, xxhdpi 144, xxxhdpi 192.
for pair in mdpi:48 hdpi:72 xhdpi:96 xxhdpi:144 xxxhdpi:192; do
  dens=${pair%%:*} size=${pair##*:}
  icon=$build/assets/icons/draugheim-$size.png
  [ -f "$icon" ] || { echo "prepare-assets: $icon is missing (the icon is made with the assets)"; exit 1; }
  mkdir -p "$res/mipmap-$dens"
  cp "$icon" "$res/mipmap-$dens/ic_launcher.png"
done
echo "prepare-assets: $(du -sh "$out" | cut -f1) of assets in $out"
