# Read by ctest after the test program's tests are listed: the tests that
# drive the game as a program of its own on the real clock take turns (they
# also wait for each other across processes, see app/RealClockTurn.h; ctest
# must not start one that would spend its time limit waiting), and each
# keeps a second of ctest's places free, for the game's own rendering
# threads. Their high cost starts their chain first, beside the rest of the
# run, rather than leaving it to run alone at the end.
foreach(test IN LISTS engine_tests_TESTS)
  if(test MATCHES "^(PlayerProcessTest|PlainDemoProcessTest|LevelWalkProcessTest|MenuProcessTest)\\.")
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK game_on_the_real_clock PROCESSORS 2 COST 1000)
  endif()
endforeach()
