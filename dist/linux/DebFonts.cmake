# Run by cpack on the Debian package's files before it packs them: the game's copies of
# Debian's DejaVu fonts become links to fonts-dejavu-core's own (a dependency of the package),
# as Debian wants one copy of a font on a system. The tarball keeps its copies.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB fonts "${root}/${DRAUG_PACKAGE_DATADIR}/draugheim/assets/fonts/*.ttf")
if(NOT fonts)
  message(FATAL_ERROR "DebFonts: no fonts under ${root}/${DRAUG_PACKAGE_DATADIR}/draugheim/assets/fonts")
endif()
foreach(font IN LISTS fonts)
  get_filename_component(name "${font}" NAME)
  get_filename_component(folder "${font}" DIRECTORY)
  set(system "${CPACK_PACKAGING_INSTALL_PREFIX}/share/fonts/truetype/dejavu/${name}")
  if(NOT EXISTS "${system}")
    message(FATAL_ERROR "DebFonts: ${system} is missing: the package's link would point nowhere (fonts-dejavu-core)")
  endif()
  # Relative, as Debian links within /usr.
  file(RELATIVE_PATH target "${folder}" "${CPACK_TEMPORARY_DIRECTORY}${system}")
  file(REMOVE "${font}")
  file(CREATE_LINK "${target}" "${font}" SYMBOLIC)
endforeach()
