# The kite fight: the player's string, health, results, chat, falling kites, cameras.
list(APPEND KITES_GAME_SOURCES
  src/match/PlayerRope.cpp
  src/match/PlayerHealth.cpp
  src/match/WinResults.cpp
  src/match/chat.cpp
  src/match/DestroyCutKite.cpp
  src/match/CaughtKiteRope.cpp
  src/match/destroyClone.cpp
  src/match/FollowTargetCamera.cpp
  src/match/KiteFollow.cpp
  src/match/BirdFly.cpp
  src/match/CameraBackKey.cpp
)
