# Helpers that keep each area's CMake short: a library is the sources found under
# its folders, a test suite is the tests found under its test folder.
#
# Unity builds (SKARROW_UNITY, on in the sanitizer presets and in CI) compile a library's or
# a test executable's .cpp files in batches, each batch one translation unit that includes its
# sources one after the other, in an order that shifts as files come and go. A .cpp must
# therefore compile beside any other .cpp of its target:
#   - file-local names (static functions and variables, anonymous-namespace functions, types,
#     constants and test fixtures, file-scope using-declarations and aliases) are particular to
#     the file: g_FmodReportMutex, not s_Mutex; kDebugInfoTextPriority, not kTextPriority. A
#     helper two files need goes into a header, once;
#   - no macro outlives its file (#undef it at the end), and no file-scope "using namespace"
#     that could make another file's names ambiguous;
#   - a .cpp includes every header it uses, and no header defines anything twice.
# A clash shows as a redefinition or an ambiguity in the batch's unity_N_cxx.cxx.

# Precompiled headers (SKARROW_PCH, on unless unity batches are): the libraries parse the
# standard headers most of their sources include once, from one precompiled header they share,
# and the test executables those and GoogleTest from another, rather than once a source; a
# build of each source on its own (scripts/build.sh, the plain CI build) then takes a third less
# time. Project headers never go in, so a source that leaves out a project header it uses still
# fails to compile. A batch of the unity builds parses them once anyway. (GCC takes a shared
# header whatever the include folders of the target that uses it; a definition of its own that
# changed what the header holds would be reported by -Winvalid-pch.)
set(ORVEX_PCH_HEADERS <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <map> <memory> <mutex> <set> <string> <unordered_map> <vector>)
set(ORVEX_TEST_PCH_HEADERS ${ORVEX_PCH_HEADERS} <gtest/gtest.h> <atomic> <chrono> <filesystem>
  <fstream> <sstream> <thread>)

# The library's (or, with TESTS, the test executable's) sources include the shared header.
function(orvex_precompile_headers name)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(NOT SKARROW_PCH)
    return()
  endif()
  if(ARG_TESTS)
    set(owner OrvexThreadCheck)
    set(headers ${ORVEX_TEST_PCH_HEADERS})
  else()
    get_property(owner GLOBAL PROPERTY ORVEX_PCH_OWNER)
    set(headers ${ORVEX_PCH_HEADERS})
  endif()
  if(owner AND TARGET "${owner}" AND NOT owner STREQUAL name)
    target_precompile_headers(${name} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${name} PRIVATE ${headers})
    if(NOT ARG_TESTS)
      set_property(GLOBAL PROPERTY ORVEX_PCH_OWNER ${name})
    endif()
  endif()
endfunction()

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
  orvex_precompile_headers(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# orvex_tests(Name DIRS dir... [EXCLUDE dir...] LIBS lib... [STAND_INS] [THREADS suite...]
#             [ONE_PER_TEST suite...|ALL]): one GoogleTest executable, registered with CTest one
# test per suite (one process runs a suite's tests; cmake/OrvexTestSuites.cmake lists them
# after each build). EXCLUDE names sub-folders that another test executable builds.
# STAND_INS: every test starts and ends with the platform stand-ins reset
# (Tests/Support/StandInReset.cpp). THREADS: the suites that start threads, labelled "threads"
# and run again under ThreadSanitizer in CI (Tests/Support/ThreadCheck.cpp fails a test of an
# unlisted suite that starts one). ONE_PER_TEST: suites whose tests leave process-wide state
# that the next test of the suite would see, registered one process per test.
function(orvex_tests name)
  cmake_parse_arguments(ARG "STAND_INS" "" "DIRS;EXCLUDE;LIBS;THREADS;ONE_PER_TEST" ${ARGN})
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
  if(NOT TARGET OrvexThreadCheck)
    add_library(OrvexThreadCheck OBJECT ${CMAKE_SOURCE_DIR}/Tests/Support/ThreadCheck.cpp)
    target_link_libraries(OrvexThreadCheck PRIVATE GTest::gtest)
    target_compile_options(OrvexThreadCheck PRIVATE ${SKARROW_TEST_COMPILE_OPTIONS})
    orvex_precompile_headers(OrvexThreadCheck TESTS)
  endif()
  add_executable(${name} ${sources} $<TARGET_OBJECTS:OrvexThreadCheck>)
  target_compile_options(${name} PRIVATE ${SKARROW_TEST_COMPILE_OPTIONS})
  orvex_precompile_headers(${name} TESTS)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} PlatformWin32TestAccess GTest::gtest GTest::gtest_main
    GTest::gmock Threads::Threads ${CMAKE_DL_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    SKARROW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SKARROW_BINARY_DIR="${CMAKE_BINARY_DIR}")

  string(JOIN "," thread_suites ${ARG_THREADS})
  string(JOIN "," one_per_test ${ARG_ONE_PER_TEST})
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${name}> -D NAME=${name} -D OUTPUT=${suites_file}
            -D WORKING_DIRECTORY=${CMAKE_BINARY_DIR} -D TIMEOUT=${SKARROW_TEST_TIMEOUT}
            -D THREAD_SUITES=${thread_suites} -D ONE_PER_TEST=${one_per_test}
            -P ${CMAKE_SOURCE_DIR}/cmake/OrvexTestSuites.cmake
    BYPRODUCTS ${suites_file}
    COMMENT "Listing the tests of ${name}"
    VERBATIM)
  # CTest reads the list when it starts; an executable not built yet shows as a failing test.
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE ${include_file}
    "if(EXISTS \"${suites_file}\")\n  include(\"${suites_file}\")\nelse()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  if(ARG_THREADS)
    set_property(GLOBAL APPEND PROPERTY SKARROW_THREAD_TEST_TARGETS ${name})
  endif()
endfunction()
