# Installation and the Debian package.
#
# `cmake --install` puts the program and its manual page under the prefix, DESTDIR honoured.
# The Debian package carries the manual page gzip-compressed, where Debian looks for it; the
# compressed copy has its own install component, left out of a plain install, so that the
# package and `cmake --install` each get one copy of the page.
include(GNUInstallDirs)

install(TARGETS recflip RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/docs/recflip.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Manual)

# -n keeps the name and time stamp out of the gzip header, so the package is reproducible.
find_program(RECFLIP_GZIP gzip REQUIRED)
set(recflip_manual_gz ${PROJECT_BINARY_DIR}/recflip.1.gz)
add_custom_command(
  OUTPUT ${recflip_manual_gz}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/recflip.1 ${PROJECT_BINARY_DIR}/recflip.1
  COMMAND ${RECFLIP_GZIP} -9 -n -f ${PROJECT_BINARY_DIR}/recflip.1
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/recflip.1
  COMMENT "Compressing the manual page for the Debian package"
  VERBATIM)
add_custom_target(recflip_manual_gz ALL DEPENDS ${recflip_manual_gz})
install(FILES ${recflip_manual_gz}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT DebianManual EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME recflip)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "RECFLIP developers")
set(CPACK_PACKAGE_CONTACT "RECFLIP developers <developers@recflip.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "convert a list between 96-byte records and fixed-width text lines")
# One line per line of the package's long description; a "." line separates paragraphs. (No
# semicolons: CMake would split the text there.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
RECFLIP converts one list between two file forms, in both directions: a
Dir.Lst file of fixed 96-byte binary records (three texts of 30, 30 and 35
bytes and a code byte, no header), and an ASCII file of fixed-width 99-byte
lines with commas at fixed columns, each ended by CR LF.
.
Direction 1 replaces the ASCII file with the text form of every record, and
direction 2 appends one record per text line to the Dir.Lst file. The
program works inside a full-screen 80 x 25 text display and ends every
failure with a numbered error and exit status 255.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends: from the libraries the binary links
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # recflip_1.3_<architecture>.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package holds the program and the compressed page, nothing from any other component.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Runtime;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};DebianManual;/")
include(CPack)

if(RECFLIP_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package ${PROJECT_BINARY_DIR}/tests/package)
endif()
