# What a package installs besides the programs (manuals, completion, Debian's doc files), and
# the Debian package itself: `cpack -G DEB` in a build folder, run by scripts/package.

include(GNUInstallDirs)
find_program(GZIP_PROGRAM gzip REQUIRED)

# Manuals and the changelog are installed compressed, as Debian's policy wants them.
function(kalvetto_install_gzipped source destination)
  get_filename_component(_name ${source} NAME)
  set(_gz ${CMAKE_CURRENT_BINARY_DIR}/gz/${_name}.gz)
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/gz
    COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${_gz}
    DEPENDS ${source} VERBATIM)
  add_custom_target(gz_${_name} ALL DEPENDS ${_gz})
  install(FILES ${_gz} DESTINATION ${destination})
endfunction()

kalvetto_install_gzipped(${PROJECT_SOURCE_DIR}/docs/man/kalvetto-cli.1 ${CMAKE_INSTALL_MANDIR}/man1)
if(KALVETTO_GUI)
  kalvetto_install_gzipped(${PROJECT_SOURCE_DIR}/docs/man/kalvetto.1 ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/kalvetto-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kalvetto-cli)
kalvetto_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog
  ${CMAKE_INSTALL_DATADIR}/doc/kalvetto)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalvetto)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvetto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kalvetto contributors")
set(CPACK_PACKAGE_CONTACT "Kalvetto contributors <maintainers@kalvetto.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for short black-and-white frame-by-frame animations")
set(CPACK_PACKAGE_DESCRIPTION
  "Kalvetto draws 1-bit animations frame by frame: pens, lines, rectangles,\n"
  "ellipses, flood fills and seventeen dither tones, a floating selection that\n"
  "moves, scales, rotates and distorts, and text in any font. The neighbouring\n"
  "frames show through as tinted onion skin, every step can be undone, and the\n"
  "preview plays the animation at each frame's own time. Animations are saved\n"
  "as .klv files and exported as looping GIFs and numbered picture series.\n"
  "kalvetto-cli does the same from the command line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies as dpkg-shlibdeps finds them in the binaries, not a list kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The desktop, MIME and icon caches are refreshed by the triggers of desktop-file-utils,
# shared-mime-info and hicolor-icon-theme: no maintainer scripts of our own.
include(CPack)
