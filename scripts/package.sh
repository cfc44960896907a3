#!/usr/bin/env bash
# Makes the desktop packages of the release game:
#   scripts/package.sh          build/package/draugheim_VERSION_amd64.deb and
#                               build/package/draugheim-VERSION-linux-x86_64.tar.gz
#   scripts/package.sh --arm64  the same for 64-bit ARM, cross-built in build/package-arm64
#                               (with the toolchain and libraries of scripts/cross-arm64.sh)
# then runs lintian on the .deb where it is installed (an error or a warning from it fails).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--arm64" ]; then
  scripts/install-deps.sh --arm64
  build=build/package-arm64
  export DEB_HOST_ARCH=arm64   # for dpkg-buildflags and dpkg-shlibdeps
  cross=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/aarch64-linux-gnu.cmake")
else
  scripts/install-deps.sh
  build=build/package
  cross=()
fi
# Debian's hardening flags, as a Debian package build sets them (CMake reads no CPPFLAGS).
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
# The package installs under /usr with the program where Debian keeps games; the tarball
# has the same layout under its top folder.
cmake -S . -B "$build" -G Ninja "${cross[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DDRAUG_BUILD_TESTS=OFF -DDRAUG_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" ${DRAUG_JOBS:+-j "$DRAUG_JOBS"}
(cd "$build" && cpack)
deb=$(ls "$build"/draugheim_*.deb)
if command -v lintian >/dev/null; then
  echo "package: lintian $deb"
  # Every tag shown, down to the pedantic ones; an error or a warning fails the script.
  lintian --display-info --pedantic --fail-on error,warning "$deb"
else
  echo "package: lintian is not installed (apt-get install lintian): the .deb was not checked"
fi
ls -l "$build"/draugheim_*.deb "$build"/draugheim-*.tar.gz
