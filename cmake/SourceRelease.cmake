# The source release: NAME-VERSION.tar.gz holding exactly the files that git tracks, with their
# content as it is in the work tree, under NAME-VERSION/. Run by the dist target:
#   cmake -DSOURCE_DIR=... -DOUTPUT=.../recflip-1.3.tar.gz -DPREFIX=recflip-1.3 -P SourceRelease.cmake
# -DEXCLUDE=DIRECTORY leaves out one directory (the Debian package's upstream tarball is made
# without debian/, which its own part of the source package carries).
find_program(GIT git)
if(NOT GIT)
  message(FATAL_ERROR "The source release is made with git, which is not installed (install git).")
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed
                ERROR_QUIET)
# A tree unpacked inside another checkout (a release's, a Debian build's) is not one of its own.
file(REAL_PATH ${SOURCE_DIR} source)
if(failed OR NOT top STREQUAL source)
  message(FATAL_ERROR "${SOURCE_DIR} is not a git checkout: the source release is made from one.")
endif()

# A commit of the work tree's tracked files as they stand (none when nothing has changed), so
# that an edit not yet committed is released as it is tested. The commit is never kept, so its
# author is a fixed name, and git needs none configured.
foreach(who AUTHOR COMMITTER)
  set(ENV{GIT_${who}_NAME} "RECFLIP developers")
  set(ENV{GIT_${who}_EMAIL} "developers@recflip.example")
endforeach()
execute_process(COMMAND ${GIT} -C ${top} stash create
                OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(tree)
  message(NOTICE "The source release holds changes that are not committed.")
else()
  set(tree HEAD)
endif()
set(paths .)
if(EXCLUDE)
  list(APPEND paths ":(exclude)${EXCLUDE}")
endif()
execute_process(COMMAND ${GIT} -C ${top} archive --format=tar.gz --prefix=${PREFIX}/
                        --output=${OUTPUT} ${tree} -- ${paths}
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Source release: ${OUTPUT}")
