list(APPEND KITES_GAME_SOURCES
  src/scenes/Placeholder.cpp
)
