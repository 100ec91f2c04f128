list(APPEND KITES_TEST_SOURCES
  tests/match/SPGameManagerTest.cpp
  tests/match/PlaySceneTest.cpp
)
