#include "match/CameraAspect.h"

#include "platform/Engine.h"

void CameraAspect::onStart() { gameObject().engine().setTimeScale(1); }

void CameraAspect::onLateUpdate() {
  eng::Engine& engine = gameObject().engine();
  if (engine.input().backDown()) engine.quit();
}
