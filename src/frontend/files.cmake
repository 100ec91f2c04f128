list(APPEND KITES_GAME_SOURCES
  src/frontend/MainMenu.cpp
  src/frontend/Music.cpp
  src/frontend/AvatarRoulette.cpp
)
