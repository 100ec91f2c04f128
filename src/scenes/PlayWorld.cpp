// Stand-in world until the kites fly: three cameras and four placeholder opponents.
#include "platform/Engine.h"
#include "platform/render/Renderers.h"
#include "scenes/PlayScene.h"

namespace kites {

void buildPlayWorld(eng::Engine& engine, PlaySceneParts& parts) {
  auto* main = engine.create("Main Camera");
  main->add<eng::Camera>();
  main->transform().setPosition({0, 10, -30});
  auto* alt = engine.create("Alt Camera");
  alt->add<eng::Camera>();
  alt->setActive(false);
  auto* altRig = engine.create("Alt Camera Rig");
  altRig->setActive(false);
  parts.cameras = {main, alt, altRig};
  for (int i = 0; i < 4; ++i) parts.enemyKites.push_back(engine.create("EnemyKite" + std::to_string(i)));
  parts.playerKite = engine.create("PlayerKite");
}

}  // namespace kites
