list(APPEND KITES_TEST_SOURCES
  tests/frontend/MainMenuTest.cpp
  tests/frontend/SetScoreTest.cpp
  tests/frontend/MenuLoopTest.cpp
)
