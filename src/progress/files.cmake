list(APPEND KITES_GAME_SOURCES
  src/progress/Prefs.cpp
  src/progress/SetScore.cpp
  src/progress/KiteSelection.cpp
  src/progress/GiftReward.cpp
)
