#include "match/DestroyCutKite.h"

#include "match/PlayerRope.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"

namespace {
eng::Routine expire(DestroyCutKite* self) {
  co_await eng::WaitSeconds{DestroyCutKite::kLifeSeconds};
  if (!self->isCatch()) self->gameObject().engine().destroy(&self->gameObject());
}
}  // namespace

void DestroyCutKite::onAwake() { gameObject().engine().startRoutine(this, expire(this)); }

void DestroyCutKite::onTriggerEnter(eng::BoxCollider& other) {
  eng::GameObject& o = other.gameObject();
  eng::log::info("trigger" + o.name());
  // The kite and its hanging string can both touch the string in one step: one catch.
  if (isCatch_ || !o.compareTag(PlayerRope::kPlayerTag)) return;
  eng::Engine& engine = gameObject().engine();
  if (auto* rope = engine.findObjectOfType<PlayerRope>()) rope->KiteCaught();
  isCatch_ = true;
  engine.destroy(&gameObject());
}
