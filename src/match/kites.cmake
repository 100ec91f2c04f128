# Kites in the sky: the player's kite, the opponents, their strings and looks.
list(APPEND KITES_GAME_SOURCES
  src/match/RopeLayout.cpp
  src/match/HelicopterController.cpp
  src/match/OpponentKiteController.cpp
  src/match/kiteController.cpp
  src/match/EnemyRope.cpp
  src/match/KitesSpawner.cpp
  src/match/KiteTextures.cpp
  src/match/RandomKites.cpp
)
