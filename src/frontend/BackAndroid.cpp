#include "frontend/BackAndroid.h"

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/ui/PointerRouter.h"

void BackAndroid::onUpdate() {
  eng::Engine& engine = gameObject().engine();
  if (!engine.input().backDown()) return;
  if (ParentLeveleName != "Quit") {
    // A finger still on an on-screen pad would hold its key into the next scene.
    engine.input().releaseAll();
    engine.loadScene(ParentLeveleName);
    return;
  }
  if (eng::CloseOnBack* top = eng::PointerRouter::topmostCloseOnBack(engine)) {
    if (top->close) top->close->click();
    return;
  }
  if (!ExitPanel) {
    engine.quit();
    return;
  }
  ExitPanel->transform().setAsLastSibling();  // nothing made after it covers it
  ExitPanel->setActive(true);
}
