# The icon, the manual page, the licence, the changelog and the Debian package. `cpack -G DEB` in
# a build tree (or scripts/package.sh) makes velkor_<version>_<arch>.deb, installed under /usr,
# with its dependencies computed from the shared libraries the program links. The package has no
# maintainer scripts: it never touches a user's working folder, so removing it leaves them all.

install(FILES packaging/velkor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# velkor_install_compressed(<file> <name> <destination>): installs <file> as <name>.gz, compressed
# as Debian's documentation is (gzip -9), without a name or time stamp so that a build is repeatable.
function(velkor_install_compressed file name destination)
  set(plain ${CMAKE_BINARY_DIR}/compressed/${name})
  add_custom_command(OUTPUT ${plain}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${file} ${plain}
                     COMMAND gzip -9 -n -f ${plain}
                     DEPENDS ${file}
                     COMMENT "Compressing ${name}"
                     VERBATIM)
  add_custom_target(velkor_compressed_${name} ALL DEPENDS ${plain}.gz)
  install(FILES ${plain}.gz DESTINATION ${destination})
endfunction()

# The manual page is dated by the release (VELKOR_RELEASE_DATE).
include(cmake/Release.cmake)
configure_file(packaging/velkor.1.in ${CMAKE_BINARY_DIR}/man/velkor.1 @ONLY)
velkor_install_compressed(${CMAKE_BINARY_DIR}/man/velkor.1 velkor.1 ${CMAKE_INSTALL_MANDIR}/man1)

# The licence in the machine-readable form Debian reads, and the release history.
set(velkor_doc ${CMAKE_INSTALL_DATADIR}/doc/velkor)
install(FILES packaging/copyright DESTINATION ${velkor_doc})
velkor_install_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog changelog ${velkor_doc})

set(VELKOR_PACKAGE_MAINTAINER "Velkor maintainers <maintainers@users.noreply.c-seed-076f04cd.example>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Morse code keyer and reader for an interface unit on a PC port")
# The long description as Debian shows it: lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Velkor sends and reads Morse code through a small interface unit wired to a\n"
       "parallel (printer) port, a USB-serial adapter or two GPIO lines. It keys Morse\n"
       "from a text file, typed text, the test word PARIS or its whole code list, turns\n"
       "the keyboard into a straight key, and reads Morse from the unit's input,\n"
       "decoding it at the sender's speed and recording it to a file. Logging programs\n"
       "can key through it over UDP in the cwdaemon protocol. A built-in virtual unit\n"
       "lets it be tried without hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELKOR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for Liberation Sans (see src/windows/SansFont.cpp): with another
# sans font the captions overrun their buttons. The computed library dependencies follow this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
# View Text File and NOTES open files through xdg-open; without it Velkor says so and goes on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
