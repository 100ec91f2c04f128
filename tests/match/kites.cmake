list(APPEND KITES_TEST_SOURCES
  tests/match/HelicopterControllerTest.cpp
  tests/match/OpponentKiteControllerTest.cpp
  tests/match/EnemyRopeTest.cpp
  tests/match/KiteLooksTest.cpp
  tests/match/PlayWorldTest.cpp
)
