# Read by ctest when it starts (see CMakeLists.txt beside this file): the
# test program's tests as ctest's own, one process for each suite. A start
# and an end of the sanitizer build cost about a second of a core, and a
# process for every test was most of the run on a small machine; the tests of
# a suite share their fixture's kind of work and the shuffled in-process
# groups already run them in one process with others. A test that takes far
# longer than the rest (SLOW_TESTS) runs in a process of its own, so that
# ctest can spread them over the cores from the start.
#
# Set by the including file: TEST_PROGRAM, TEST_FOLDER, SLOW_TESTS (the list
# file), LISTING (where the tests' listing is kept between runs).

if(NOT EXISTS "${TEST_PROGRAM}")
  add_test(engine_tests_NOT_BUILT engine_tests_NOT_BUILT)
  return()
endif()

# The program is asked once for each build of it.
if(NOT EXISTS "${LISTING}" OR NOT "${LISTING}" IS_NEWER_THAN "${TEST_PROGRAM}")
  execute_process(COMMAND "${TEST_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_FOLDER}"
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    add_test(engine_tests_CANNOT_LIST_ITS_TESTS engine_tests_CANNOT_LIST_ITS_TESTS)
    return()
  endif()
  file(WRITE "${LISTING}" "${listing}")
endif()
# Names are letters, digits, "_" and "/"; the comments on parameters may hold
# anything, a list's ";" among it.
file(READ "${LISTING}" listing)
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# "Suite.Test seconds" lines; the seconds set the order ctest starts them in.
set(slow_names)
file(STRINGS "${SLOW_TESTS}" slow_lines REGEX "^[^#]")
foreach(line IN LISTS slow_lines)
  if(line MATCHES "^([^ ]+) +([0-9]+)")
    list(APPEND slow_names "${CMAKE_MATCH_1}")
    set("cost_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  endif()
endforeach()

function(add_program_test name filter cost)
  add_test("${name}" "${TEST_PROGRAM}" "--gtest_filter=${filter}"
    # Earlier tests of the process leave the drivers' threads running:
    # a death test starts its child afresh rather than forking them.
    "--gtest_death_test_style=threadsafe")
  # "program": the whole run (tools/test) leaves these to its shuffled
  # in-process groups, which run every one of them.
  set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${TEST_FOLDER}" COST "${cost}" LABELS program)
endfunction()

# The listing: "Suite." lines, each followed by its tests indented.
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)")
    set(test "${suite}.${CMAKE_MATCH_1}")
    if(test MATCHES "(^|[./])DISABLED_")
      continue()
    endif()
    list(FIND slow_names "${test}" slow)
    if(slow GREATER -1)
      add_program_test("${test}" "${test}" "${cost_${test}}")
      list(APPEND "slow_in_${suite}" "${test}")
    else()
      if(NOT DEFINED "count_${suite}")
        list(APPEND suites "${suite}")
        set("count_${suite}" 0)
      endif()
      math(EXPR "count_${suite}" "${count_${suite}} + 1")
    endif()
  endif()
endforeach()

foreach(suite IN LISTS suites)
  set(filter "${suite}.*")
  if(DEFINED "slow_in_${suite}")
    list(JOIN "slow_in_${suite}" ":" slow)
    set(filter "${filter}-${slow}")
  endif()
  add_program_test("${suite}" "${filter}" "${count_${suite}}")
endforeach()
