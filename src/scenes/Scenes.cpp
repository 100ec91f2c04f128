#include "scenes/Scenes.h"

#include "platform/Engine.h"

namespace kites {

namespace {
// Every scene also carries the line that says progress cannot be saved.
template <void (*build)(eng::Engine&)>
void withSaveWarning(eng::Engine& engine) {
  build(engine);
  addSaveWarning(engine);
}
}  // namespace

void registerScenes(eng::Engine& engine) {
  engine.addScene("MainMenu", withSaveWarning<buildMenuScene>);
  engine.addScene("GamePlay", withSaveWarning<buildPlayScene>);
  engine.addScene("Practice", withSaveWarning<buildPracticeScene>);
  engine.addScene("Dodge", withSaveWarning<buildDodgeScene>);
}

}  // namespace kites
