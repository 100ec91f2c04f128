#include "scenes/PlayScene.h"

#include "frontend/Setting.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "scenes/Languages.h"
#include "scenes/Scenes.h"

namespace kites {

void buildPlayScene(eng::Engine& engine) {
  addLanguageTable(engine);
  PlaySceneParts parts;
  buildPlayHud(engine, parts);
  buildPlayWorld(engine, parts);
  // The manager reaches the world's kites and views, which exist only from here on.
  parts.manager->EnemyKites = parts.enemyKites;
  parts.manager->Cameras = parts.cameras;
  buildPlayFight(engine, parts);
  buildPlayGuide(engine, parts);
  buildPlayGhost(engine, parts);
  buildPlaySounds(engine, parts);
  Setting::applyStoredEffectsVolume(engine);
  if (eng::GameObject* canvas = engine.findByPath("Canvas")) eng::growForFingers(*canvas);
}

}  // namespace kites
