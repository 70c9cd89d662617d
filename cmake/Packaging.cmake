# Installation and the source release. (The Debian package is built from debian/.)
#
# `cmake --install` puts the program, its manual page, the licence and the shell completions
# under the prefix, DESTDIR honoured.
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

# The source release, build/.../recflip-VERSION.tar.gz: the files that git tracks, made in a
# moment by git archive.
set(recflip_release ${PROJECT_NAME}-${PROJECT_VERSION})
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DPREFIX=${recflip_release}
          -DOUTPUT=${PROJECT_BINARY_DIR}/${recflip_release}.tar.gz
          -P ${PROJECT_SOURCE_DIR}/cmake/SourceRelease.cmake
  COMMENT "Making the source release ${recflip_release}.tar.gz"
  VERBATIM)

if(RECFLIP_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package ${PROJECT_BINARY_DIR}/tests/package)
endif()
