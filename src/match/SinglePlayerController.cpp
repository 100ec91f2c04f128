/*
 * Steers a kite from the input axes on each fixed tick and keeps it inside a box. Position is
 * corrected first and velocity is limited afterwards, so the physics step cannot leave the box.
 * Touching a collider tagged Enemy lowers the health slider, which is the only place health is
 * kept.
 */
#include "match/SinglePlayerController.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Widgets.h"

eng::RigidBody* SinglePlayerController::body() const { return gameObject().get<eng::RigidBody>(); }

void SinglePlayerController::onStart() {
  if (!healthSlider) return;
  healthSlider->setMax(static_cast<float>(maxHealth));
  healthSlider->setValue(static_cast<float>(maxHealth));
}

void SinglePlayerController::keepInside() {
  eng::Transform& t = transform();
  const eng::Vec3 p = t.position();
  const eng::Vec3 inside{std::clamp(p.x, boundary.xMin, boundary.xMax),
                         std::clamp(p.y, boundary.yMin, boundary.yMax),
                         std::clamp(p.z, boundary.zMin, boundary.zMax)};
  // Written only when the clamp changed something, so a kite already inside is not moved.
  if (inside != p) t.setPosition(inside);
}

void SinglePlayerController::onTick() {
  const eng::Input& in = gameObject().engine().input();
  const float h = in.axis("Horizontal");
  const float v = in.axis("Vertical");
  eng::RigidBody* rb = body();
  eng::Vec3 velocity{h * speed, 0, v * speed};
  keepInside();
  // Held at a wall, the step itself must not carry the kite out again.
  const eng::Vec3 p = transform().position();
  const float dt = gameObject().engine().fixedDeltaTime();
  // Limits speed to the distance left in one step: at x 9.9 with xMax 10 and a 0.02 second step,
  // at most 5 units per second. keepInside has to run first, or the range might not include 0.
  velocity.x = std::clamp(velocity.x, (boundary.xMin - p.x) / dt, (boundary.xMax - p.x) / dt);
  velocity.z = std::clamp(velocity.z, (boundary.zMin - p.z) / dt, (boundary.zMax - p.z) / dt);
  if (rb) rb->setVelocity(velocity);
  transform().rotateLocal(eng::kRight, h);
  transform().rotateLocal(eng::kForward, v);
  // The body's turn is the tilt alone; the small turn above is replaced by it.
  transform().setRotation(eng::angleAxis(velocity.x * tilt, eng::kUp));
}

void SinglePlayerController::UpButtonPress() {
  keepInside();
  const float room =
      (boundary.xMax - transform().position().x) / gameObject().engine().fixedDeltaTime();
  // The push toward +x lasts until the next onTick, which sets the velocity from the axes again.
  if (eng::RigidBody* rb = body()) rb->setVelocity({std::min(speed, room), 0, 0});
}

void SinglePlayerController::onTriggerEnter(eng::BoxCollider& other) {
  if (!other.gameObject().compareTag("Enemy")) return;
  if (CutText) CutText->gameObject().setActive(true);
  if (healthSlider) healthSlider->setValue(healthSlider->value() - kStringDamage);
}
