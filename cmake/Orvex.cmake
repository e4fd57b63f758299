# Helpers that keep each area's CMake short: a library is the sources found under
# its folders, a test suite is the tests found under its test folder.

# Drops from the list named by listVar every file under one of the given folders.
function(orvex_exclude_dirs listVar root)
  foreach(dir IN LISTS ARGN)
    list(FILTER ${listVar} EXCLUDE REGEX "^${root}/${dir}/")
  endforeach()
  set(${listVar} ${${listVar}} PARENT_SCOPE)
endfunction()

# orvex_library(Name DIRS dir... [EXCLUDE dir...] [DEPS lib...]): EXCLUDE names sub-folders
# that another library builds.
function(orvex_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  orvex_exclude_dirs(sources "${CMAKE_SOURCE_DIR}" ${ARG_EXCLUDE})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # Nothing built here yet: an interface target keeps the dependants linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# orvex_tests(Name DIRS dir... [EXCLUDE dir...] LIBS lib... [STAND_INS]): one GoogleTest
# executable registered with CTest. EXCLUDE names sub-folders that another test executable
# builds. STAND_INS: every test starts and ends with the platform stand-ins reset
# (Tests/Support/StandInReset.cpp).
function(orvex_tests name)
  cmake_parse_arguments(ARG "STAND_INS" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  orvex_exclude_dirs(sources "${CMAKE_CURRENT_SOURCE_DIR}" ${ARG_EXCLUDE})
  if(NOT sources)
    return()
  endif()
  if(ARG_STAND_INS)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/Tests/Support/StandInReset.cpp)
    list(APPEND ARG_LIBS PlatformVision PlatformSteam PlatformFMOD PlatformGFx)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} PlatformWin32TestAccess GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    SKARROW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SKARROW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES TIMEOUT 120)
endfunction()
