# The match manager.
list(APPEND KITES_GAME_SOURCES
  src/match/SPGameManager.cpp
  src/match/HudLock.cpp
)
