/*
 * Turns the object once a frame; without a target the rotation stays as it is.
 */
#include "match/kiteController.h"

#include "platform/Transform.h"

void kiteController::onUpdate() {
  if (Target) transform().lookAt(Target->position(), eng::kUp);
}
