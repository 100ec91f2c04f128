/*
 * Turns keys and two hold flags into moves of one kite. Each frame applies at most one key, in the
 * order w, s, d, a, and then the string, where letting out wins if both flags are set. Moves go
 * through base and moveTo, which stack them on a pending target until the next tick.
 */
#include "match/fly.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Trig.h"
#include "platform/physics/Physics.h"

float fly::stringLength(eng::Vec3 kite, eng::Vec3 anchor) {
  return eng::trig::hypot(kite.x - anchor.x, kite.y - anchor.y);
}

void fly::onStart() {
  gameObject().engine().setTimeScale(1);
  rb = gameObject().get<eng::RigidBody>();
}

// From here base reads the transform again; otherwise moves would keep building on an old target
// and ignore whatever else moved the kite.
void fly::onTick() { moved_ = false; }

eng::Vec3 fly::base() const { return moved_ ? target_ : transform().position(); }

void fly::moveTo(eng::Vec3 p) {
  if (rb && rb->isActiveAndEnabled()) {
    target_ = p;
    moved_ = true;
    rb->movePosition(p);
  } else {
    transform().setPosition(p);
  }
}

void fly::faceAnchor() {
  if (!RoprePoint) return;
  const eng::Vec3 to = RoprePoint->position() - base();
  // A kite on its anchor has no direction to face, so it keeps its rotation.
  if (glm::length(to) > 1e-5f) transform().setRotation(eng::lookRotation(to, transform().up()));
}

void fly::Upp() { moveTo(base() + transform().up() * 0.6f); }

void fly::Ddown() {
  const float dt = gameObject().engine().deltaTime();
  transform().rotateLocal(eng::kRight, downRate * dt);
  moveTo(base() - transform().up() * dt);
}

// Rolls, faces the anchor, and only then reads up, so the step follows the new heading. At 45
// degrees per second, a 1/60 s frame rolls 0.75 degrees.
void fly::Rright() {
  const float dt = gameObject().engine().deltaTime();
  transform().rotateLocal(eng::kForward, changeRate * dt);
  faceAnchor();
  moveTo(base() + transform().up() * dt);
}

void fly::Lleft() {
  const float dt = gameObject().engine().deltaTime();
  transform().rotateLocal(eng::kForward, -changeRate * dt);
  faceAnchor();
  moveTo(base() + transform().up() * dt);
}

void fly::Dheel(bool check) { isDheel = check; }
void fly::Kheench(bool check) { isKheench = check; }

void fly::onUpdate() {
  eng::Engine& engine = gameObject().engine();
  const eng::Input& in = engine.input();
  if (in.key("w")) {
    Upp();
  } else if (in.key("s")) {
    Ddown();
  } else if (in.key("d")) {
    Rright();
  } else if (in.key("a")) {
    Lleft();
  }

  if (!RoprePoint || (!isDheel && !isKheench)) return;
  const float dt = engine.deltaTime();
  const eng::Vec3 anchor = RoprePoint->position();
  const eng::Vec3 kite = base();
  const eng::Vec3 away = kite - anchor;
  // The step follows the full 3D line, but the limits test the planar length: an offset of (3, 4,
  // 12) has full 13 and range 5.
  const float full = glm::length(away);
  if (isDheel) {
    eng::log::info("dheel");
    range_ = stringLength(kite, anchor);
    if (range_ < MaxRopeDistance && full > 0) moveTo(kite + away / full * (speed * dt));
  } else {
    eng::log::info("khench");
    range_ = stringLength(kite, anchor);
    // When the anchor is nearer than one step, the kite stops on it instead of passing through.
    if (range_ > minRopeDistance && full > 0)
      moveTo(full <= speed * dt ? anchor : kite - away / full * (speed * dt));
  }
}
