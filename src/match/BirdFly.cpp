/*
 * Turns the object about its anchor each frame, scaled by deltaTime; without an anchor it rests.
 */
#include "match/BirdFly.h"

#include "platform/Engine.h"

void BirdFly::onUpdate() {
  eng::GameObject* anchor = RopePoint.get();
  if (!anchor) return;
  eng::Transform& t = transform();
  t.rotateAround(anchor->transform().position(), -t.up(),
                 speed * gameObject().engine().deltaTime());
}
