# Installation and the Debian package.
#
# `cmake --install` puts the program, its manual page and the licence under the prefix, DESTDIR
# honoured. The Debian package carries the manual page and the changelog gzip-compressed, and
# the licence as a machine-readable copyright file, where Debian looks for them; these have
# their own install component, left out of a plain install, so that the package and
# `cmake --install` each get one copy of each.
include(GNUInstallDirs)

install(TARGETS recflip RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/docs/recflip.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Manual)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Licence)

# Shell completion, where each shell looks for it under the prefix: bash-completion's
# completionsdir (from its pkg-config file, taken relative to its prefix so that another prefix
# gets its own), and zsh's site-functions (a distribution may name its vendor directory).
set(recflip_bash_completion_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(recflip_completionsdir bash-completion completionsdir)
  pkg_get_variable(recflip_completion_prefix bash-completion prefix)
  if(recflip_completionsdir MATCHES "^${recflip_completion_prefix}/(.+)$")
    set(recflip_bash_completion_dir ${CMAKE_MATCH_1})
  elseif(recflip_completionsdir)
    set(recflip_bash_completion_dir ${recflip_completionsdir})
  endif()
endif()
set(RECFLIP_BASH_COMPLETION_DIR ${recflip_bash_completion_dir} CACHE STRING
    "Where the bash completion is installed (relative to the prefix, or absolute)")
set(RECFLIP_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/zsh/site-functions CACHE STRING
    "Where the zsh completion is installed (relative to the prefix, or absolute)")
install(FILES ${PROJECT_SOURCE_DIR}/completion/recflip.bash RENAME recflip
        DESTINATION ${RECFLIP_BASH_COMPLETION_DIR} COMPONENT Completion)
install(FILES ${PROJECT_SOURCE_DIR}/completion/_recflip
        DESTINATION ${RECFLIP_ZSH_COMPLETION_DIR} COMPONENT Completion)

# recflip_gzip(SOURCE OUTPUT): OUTPUT is SOURCE compressed as Debian wants it, -9, and with -n,
# which keeps the name and time stamp out of the header so that the package is reproducible.
find_program(RECFLIP_GZIP gzip REQUIRED)
function(recflip_gzip source output)
  get_filename_component(name ${output} NAME_WLE)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${PROJECT_BINARY_DIR}/debian/${name}
    COMMAND ${RECFLIP_GZIP} -9 -n -f ${PROJECT_BINARY_DIR}/debian/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name} for the Debian package"
    VERBATIM)
endfunction()
set(debian ${PROJECT_BINARY_DIR}/debian)
recflip_gzip(${PROJECT_SOURCE_DIR}/docs/recflip.1 ${debian}/recflip.1.gz)
recflip_gzip(${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${debian}/changelog.gz)
add_custom_target(recflip_debian_files ALL DEPENDS ${debian}/recflip.1.gz ${debian}/changelog.gz)

# The copyright file: the licence's terms, from "Permission" on, as a DEP-5 text (each line
# indented by one blank, an empty line written as " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE recflip_license_text)
string(FIND "${recflip_license_text}" "Permission" terms_start)
string(SUBSTRING "${recflip_license_text}" ${terms_start} -1 recflip_license_text)
string(STRIP "${recflip_license_text}" recflip_license_text)
string(REPLACE "\n\n" "\n.\n" recflip_license_text "${recflip_license_text}")
string(REPLACE "\n" "\n " recflip_license_text " ${recflip_license_text}")
set(CPACK_PACKAGE_CONTACT "RECFLIP developers <developers@recflip.example>")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${debian}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

install(FILES ${debian}/recflip.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT Debian EXCLUDE_FROM_ALL)
install(FILES ${debian}/copyright ${debian}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT Debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME recflip)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "RECFLIP developers")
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
# The package holds the program and the Debian files, nothing from any other component.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Runtime;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Completion;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Debian;/")
include(CPack)

if(RECFLIP_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package ${PROJECT_BINARY_DIR}/tests/package)
endif()
