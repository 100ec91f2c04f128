#include "frontend/BackAndroid.h"

#include "platform/Engine.h"

void BackAndroid::onUpdate() {
  eng::Engine& engine = gameObject().engine();
  if (!engine.input().backDown()) return;
  if (ParentLeveleName != "Quit") {
    engine.loadScene(ParentLeveleName);
  } else if (ExitPanel) {
    ExitPanel->setActive(!ExitPanel->activeSelf());
  } else {
    engine.quit();
  }
}
