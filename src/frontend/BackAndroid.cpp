#include "frontend/BackAndroid.h"

#include "platform/Engine.h"

void BackAndroid::onUpdate() {
  eng::Engine& engine = gameObject().engine();
  if (!engine.input().backDown()) return;
  if (ParentLeveleName != "Quit") {
    // A finger still on an on-screen pad would hold its key into the next scene.
    engine.input().releaseAll();
    engine.loadScene(ParentLeveleName);
  } else if (ExitPanel) {
    ExitPanel->setActive(!ExitPanel->activeSelf());
  } else {
    engine.quit();
  }
}
