# The packages of the desktop install. `cpack` in a build tree writes
#   draugheim_VERSION_ARCH.deb                 for Debian 12 and its derivatives
#   draugheim-VERSION-linux-MACHINE.tar.gz     the same game, its data, a launcher and the
#                                              libraries few systems have, to unpack anywhere
# scripts/package.sh configures a tree for them (release, /usr, games/, Debian's build flags).
set(CPACK_PACKAGE_NAME draugheim)
set(CPACK_PACKAGE_VENDOR Skaldhall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DRAUG_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viking side-view action game against the restless dead")
set(CPACK_PACKAGE_DESCRIPTION
"Walk, jump, crouch, dodge-roll and swing your sword against waves of draugs and
of witches that throw homing lightning. At set numbers of kills a boss arrives;
every wave after a boss is tougher than the one before. Between battles you buy
upgrades in the longhouse, or take the wild trail under the mountains.
Played with the keyboard, a gamepad or the mouse.")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)

# The names Debian and the kernel give the processor.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(draug_machine aarch64)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(draug_machine x86_64)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
else()
  set(draug_machine ${CMAKE_SYSTEM_PROCESSOR})
endif()
set(DRAUG_TARBALL_NAME draugheim-${PROJECT_VERSION}-linux-${draug_machine})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the program links (dpkg-shlibdeps), and SDL_mixer, which the
# game loads when the sound opens (platform/sdl/SdlMixer.h), by name; the fonts are Debian's
# own, linked from the game's assets rather than copied (DebFonts.cmake).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0 (>= ${SDL2_MIXER_VERSION})")
if(DRAUG_SHARED_LIBS)
  # The game's own libraries, next to the program in the package.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/platform ${CMAKE_BINARY_DIR}/game)
endif()

# Per package: what goes in, and under which name (CPackOptions.cmake).
set(DRAUG_PACKAGE_BUILD_DIR ${CMAKE_BINARY_DIR})
set(DRAUG_PACKAGE_DATADIR ${CMAKE_INSTALL_DATADIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackOptions.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake.in ${CMAKE_BINARY_DIR}/CPackOptions.cmake @ONLY)
include(CPack)
