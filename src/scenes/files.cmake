list(APPEND KITES_GAME_SOURCES
  src/scenes/Scenes.cpp
  src/scenes/Content.cpp
  src/scenes/UiBuild.cpp
  src/scenes/MenuScene.cpp
  src/scenes/PlayScene.cpp
  src/scenes/PlayHud.cpp
  src/scenes/PlayWorld.cpp
  src/scenes/PlayFight.cpp
)
