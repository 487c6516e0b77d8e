# Read by ctest as it starts (BENCHMARK_PROGRAM set by the file that
# includes this one): a test "Benchmark.<name>" for every benchmark the
# program lists, which runs that benchmark's cases once in a smoke run
# (SmokeRun.h), so that a benchmark that no longer runs to its end fails the
# test command. Listed from the program, a new benchmark needs no line here.
execute_process(COMMAND "${BENCHMARK_PROGRAM}" --benchmark_list_tests
                OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  # A program that cannot even list its benchmarks fails as a test of its own.
  add_test(Benchmark.List "${BENCHMARK_PROGRAM}" --benchmark_list_tests)
  return()
endif()
string(REGEX MATCHALL "BM_[A-Za-z0-9_]+" names "${listed}")
list(REMOVE_DUPLICATES names)
foreach(name IN LISTS names)
  # The shortest time there is: each case runs its fixed count of
  # iterations, or one.
  add_test(Benchmark.${name} "${BENCHMARK_PROGRAM}" "--benchmark_filter=^${name}(/|$)"
           --benchmark_min_time=0.000001)
  # A benchmark that cannot run reports an error and still ends with 0.
  set_tests_properties(Benchmark.${name} PROPERTIES
                       ENVIRONMENT GAME_BENCHMARK_SMOKE=1
                       FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
endforeach()
