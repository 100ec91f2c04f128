list(APPEND KITES_GAME_SOURCES
  src/services/AdsController.cpp
  src/services/GameServices.cpp
)
