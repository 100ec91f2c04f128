list(APPEND KITES_GAME_SOURCES
  src/scenes/Scenes.cpp
  src/scenes/MenuScene.cpp
  src/scenes/PlayScene.cpp
)
