# Run after a test executable is built (cmake -P): lists its tests and writes the CTest file
# that registers them, one test per suite (one process runs the suite's tests), or one per test
# for the suites whose tests need a process each.
#   -D EXECUTABLE=<path> -D NAME=<executable's name> -D OUTPUT=<CTest file>
#   -D WORKING_DIRECTORY=<dir> -D TIMEOUT=<seconds>
#   -D THREAD_SUITES=<suite,...>    suites that start threads: label "threads"
#   -D ONE_PER_TEST=<suite,...|ALL> suites whose tests each need a process of their own
# A suite is named as GoogleTest lists it ("Prefix/CFixture", "CTyped/0") or by its fixture
# alone ("CFixture", "CTyped").
cmake_minimum_required(VERSION 3.20)

string(REPLACE "," ";" thread_suites "${THREAD_SUITES}")
string(REPLACE "," ";" one_per_test "${ONE_PER_TEST}")

execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NAME} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# The fixture a listed suite instantiates: "Prefix/CFixture" and "CFixture/3" give "CFixture".
function(orvex_suite_fixture suite outVar)
  string(REGEX REPLACE "^[^/]*/([^/]+)$" "\\1" fixture "${suite}")
  if(suite MATCHES "/[0-9]+$")
    string(REGEX REPLACE "/[0-9]+$" "" fixture "${suite}")
    string(REGEX REPLACE "^[^/]*/" "" fixture "${fixture}")
  endif()
  set(${outVar} "${fixture}" PARENT_SCOPE)
endfunction()

function(orvex_suite_listed suite list outVar)
  orvex_suite_fixture("${suite}" fixture)
  set(listed FALSE)
  if("${suite}" IN_LIST list OR "${fixture}" IN_LIST list OR "ALL" IN_LIST list)
    set(listed TRUE)
  endif()
  set(${outVar} ${listed} PARENT_SCOPE)
endfunction()

set(content "")
set(suite "")
set(thread_suites_found "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Comments GoogleTest adds ("  # GetParam() = ...") are not part of the name.
  string(REGEX REPLACE "[ ]+#.*$" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    # A suite's line ends in '.'; others (gtest_main's greeting) are not the listing's.
    if(NOT line MATCHES "\\.$")
      set(suite "")
      continue()
    endif()
    string(REGEX REPLACE "\\.$" "" suite "${line}")
    if(suite MATCHES "^DISABLED_|/DISABLED_")
      set(suite "")
      continue()
    endif()
    orvex_suite_listed("${suite}" "${thread_suites}" threads)
    orvex_suite_listed("${suite}" "${one_per_test}" separate)
    if(threads)
      set(labels "threads")
      set(flag 1)
      orvex_suite_fixture("${suite}" fixture)
      list(APPEND thread_suites_found "${suite}" "${fixture}")
    else()
      set(labels "")
      set(flag 0)
    endif()
    if(NOT separate)
      set(test "${NAME}.${suite}")
      string(APPEND content
        "add_test([==[${test}]==] \"${EXECUTABLE}\" [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY \"${WORKING_DIRECTORY}\" "
        "TIMEOUT ${TIMEOUT} LABELS \"${labels}\" ENVIRONMENT \"SKARROW_THREAD_TESTS=${flag}\")\n")
    endif()
    continue()
  endif()
  string(STRIP "${line}" name)
  if(suite STREQUAL "" OR NOT separate OR name MATCHES "^DISABLED_")
    continue()
  endif()
  set(test "${NAME}.${suite}.${name}")
  string(APPEND content
    "add_test([==[${test}]==] \"${EXECUTABLE}\" [==[--gtest_filter=${suite}.${name}]==])\n"
    "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY \"${WORKING_DIRECTORY}\" "
    "TIMEOUT ${TIMEOUT} LABELS \"${labels}\" ENVIRONMENT \"SKARROW_THREAD_TESTS=${flag}\")\n")
endforeach()

# A listed suite that no longer exists would drop out of the thread tests unseen.
foreach(listed IN LISTS thread_suites)
  if(NOT listed IN_LIST thread_suites_found)
    message(FATAL_ERROR "${NAME}: THREADS names ${listed}, which is not a suite of it")
  endif()
endforeach()

file(WRITE "${OUTPUT}" "${content}")
