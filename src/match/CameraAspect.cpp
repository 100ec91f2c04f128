#include "match/CameraAspect.h"

#include "match/SPGameManager.h"
#include "platform/Engine.h"

void CameraAspect::onStart() { gameObject().engine().setTimeScale(1); }

void CameraAspect::onLateUpdate() {
  eng::Engine& engine = gameObject().engine();
  if (!engine.input().backDown()) return;
  // Quitting from a match would lose the coins it earned.
  if (auto* manager = engine.findObjectOfType<SPGameManager>()) {
    manager->BackPress();
  } else {
    engine.quit();
  }
}
