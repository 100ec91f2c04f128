/*
 * Draws an index below the size of the list and puts that picture on the object's sprite; an empty
 * list logs an error and changes nothing.
 */
#include "match/RandomKites.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Renderers.h"

void RandomKites::onAwake() {
  if (Kites.empty()) {
    eng::log::error("RandomKites on '" + gameObject().path() + "' has no pictures");
    return;
  }
  const int r = gameObject().engine().random().range(0, static_cast<int>(Kites.size()));
  if (auto* sprite = gameObject().get<eng::SpriteRenderer>()) sprite->picture = Kites[r];
}
