list(APPEND KITES_TEST_SOURCES
  tests/match/PlayerRopeTest.cpp
  tests/match/ResultsHealthChatTest.cpp
  tests/match/FallingKiteTest.cpp
  tests/match/CamerasTest.cpp
  tests/match/PlayFightTest.cpp
  tests/match/FightReplayTest.cpp
)
