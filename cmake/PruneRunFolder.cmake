# Removes from the run folder the data files that an earlier build wrote and that no longer
# have a source: those named in KEPT_LIST (the list the last build kept) but not in FILE_LIST
# (this configuration's list), then keeps FILE_LIST as KEPT_LIST for the next build. Names are
# relative to RUN_FOLDER, one a line; a name that would leave the run folder is never removed.
#   cmake -DRUN_FOLDER=<run folder> -DFILE_LIST=<file> -DKEPT_LIST=<file> -P PruneRunFolder.cmake
cmake_minimum_required(VERSION 3.20)
foreach(variable RUN_FOLDER FILE_LIST KEPT_LIST)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "PruneRunFolder: ${variable} is not set")
  endif()
endforeach()

file(STRINGS ${FILE_LIST} current)
if(EXISTS ${KEPT_LIST})
  file(STRINGS ${KEPT_LIST} kept)
  foreach(name IN LISTS kept)
    if(name STREQUAL "" OR name IN_LIST current OR name MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE "${name}")
      continue()
    endif()
    if(EXISTS ${RUN_FOLDER}/${name})
      message(STATUS "Removing ${name}: its source is gone")
      file(REMOVE ${RUN_FOLDER}/${name})
    endif()
  endforeach()
endif()
configure_file(${FILE_LIST} ${KEPT_LIST} COPYONLY)
