list(APPEND KITES_GAME_SOURCES
  src/progress/Prefs.cpp
)
