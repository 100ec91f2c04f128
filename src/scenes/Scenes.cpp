#include "scenes/Scenes.h"

#include "platform/Engine.h"

namespace kites {

void registerScenes(eng::Engine& engine) {
  engine.addScene("MainMenu", buildMenuScene);
  engine.addScene("GamePlay", buildPlayScene);
  engine.addScene("Practice", buildPracticeScene);
  engine.addScene("Dodge", buildDodgeScene);
}

}  // namespace kites
