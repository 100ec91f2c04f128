#include "scenes/PlayScene.h"

#include "platform/Engine.h"
#include "scenes/Scenes.h"

namespace kites {

void buildPlayScene(eng::Engine& engine) {
  PlaySceneParts parts;
  buildPlayHud(engine, parts);
  buildPlayWorld(engine, parts);
  buildPlayFight(engine, parts);
}

}  // namespace kites
