/*
 * Queues one delayed call on waking, which asks the engine to destroy the whole object, children
 * included.
 */
#include "match/destroyClone.h"

#include "platform/Engine.h"

void destroyClone::onAwake() {
  gameObject().engine().after(this, kLifeSeconds, [this] { DestroyClone(); });
}

void destroyClone::DestroyClone() { gameObject().engine().destroy(&gameObject()); }
