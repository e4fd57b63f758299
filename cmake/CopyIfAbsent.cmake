# Copies SOURCE to TARGET only when TARGET does not exist: a file the user owns once it is
# there (the player's Config.xml), which a build must never overwrite.
#   cmake -DSOURCE=<file> -DTARGET=<file> -P CopyIfAbsent.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS "${TARGET}")
  configure_file("${SOURCE}" "${TARGET}" COPYONLY)
  message(STATUS "Copied ${SOURCE} to ${TARGET}, which did not exist")
endif()
