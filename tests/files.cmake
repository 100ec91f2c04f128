# Each area keeps its own list so that work on one area never touches another's.
list(APPEND KITES_TEST_SOURCES
  tests/platform/EngineTest.cpp
)
include(tests/platform/physics.cmake OPTIONAL)
include(tests/platform/store.cmake OPTIONAL)
include(tests/platform/more.cmake OPTIONAL)
include(tests/app/files.cmake OPTIONAL)
include(tests/window/files.cmake OPTIONAL)
include(tests/match/files.cmake OPTIONAL)
include(tests/match/kites.cmake OPTIONAL)
include(tests/match/fight.cmake OPTIONAL)
include(tests/progress/files.cmake OPTIONAL)
include(tests/frontend/files.cmake OPTIONAL)
