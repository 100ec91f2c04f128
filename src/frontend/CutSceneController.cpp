/*
 * Times the intro and opens the play scene; the time scale is reset first because the timer counts
 * game time.
 */
#include "frontend/CutSceneController.h"

#include "frontend/SceneIds.h"
#include "platform/Engine.h"

void CutSceneController::onStart() {
  eng::Engine& engine = gameObject().engine();
  engine.setTimeScale(1);
  engine.after(this, kLength, [this] { PlayGame(); });
}

void CutSceneController::PlayGame() {
  if (LoadingObj) LoadingObj->setActive(true);
  gameObject().engine().loadScene(kites::kPlayScene);
}
