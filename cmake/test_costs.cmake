# Read by ctest after the discovered tests: the longest tests start first, so
# a parallel run does not end waiting on one that began last. COST is about
# the seconds each takes under AddressSanitizer; ctest learns real figures
# after a run, but a fresh clone (CI) has none. The tests added by name in
# CMakeLists.txt carry their COST there. A test renamed or gone is skipped.
set(HALFWAY_TEST_COSTS
    RepeatedPlayThrough.TenRunsInOneLaunchKeepTheHeapFlat 50
    LongSession.HundredThousandStepsWithUndosGrowOnlyTheUndoList 40
    PlayThrough.EveryShippedLevelFromTheTitleToANewRun 9
    Determinism.TheWholeGameEndsInTheSameStateAtEveryFrameRateAndTwiceInARow 8
    LevelListFolder.AHundredThousandEntriesAreCheckedQuickly 7
    HintSearch.InSlicesOfAnySizeItNamesTheStepOfASearchInOneGo 4
    SolverShippedLevels.EveryLevelIsSolvable 4
    HintGiver.TheGamePlaysOnFrameForFrameAsIfNoSearchWereRunning 4
    ShippedLevels.NoTwoLevelsShareASolution 3
    ScreenLayout.EveryScreenFitsAtEverySize 3)
list(LENGTH HALFWAY_TEST_COSTS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET HALFWAY_TEST_COSTS ${i} name)
  list(GET HALFWAY_TEST_COSTS ${j} cost)
  list(FIND halfway_tests_TESTS ${name} known)
  if(known GREATER -1)
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endforeach()
