/*
 * Sets the position outright each frame, so no lag builds up.
 */
#include "match/KiteFollow.h"

#include "platform/GameObject.h"

void KiteFollow::onUpdate() {
  if (eng::GameObject* kite = myKite.get())
    transform().setPosition(kite->transform().position() + offset);
}
