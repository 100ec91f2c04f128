/*
 * Keeps one wind, an angle and a strength, and hands it to everything that shows or feels it.
 * onStart reads the stored setting; when it is off, the frame and tick hooks return at once.
 * Otherwise onUpdate picks a new aim when one is due, eases the current wind toward it, then
 * updates clouds, flag, kite tilt and text, while onTick pushes the kites with the same values.
 */
#include "match/Wind.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/Trig.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"

// The angle runs from +x toward +z: 0 gives (1, 0, 0), a quarter turn gives (0, 0, 1).
eng::Vec3 Wind::direction() const { return {eng::trig::cos(angle_), 0, eng::trig::sin(angle_)}; }

float Wind::along(eng::Vec3 from, eng::Vec3 to) const {
  eng::Vec3 d = to - from;
  d.y = 0;
  const float len = glm::length(d);
  // Points straight above one another have no ground direction, and dividing by their zero length
  // must be avoided. Otherwise, with wind along +x at strength 0.5, a path of (3, 4) in x and z
  // gives 3/5 * 0.5 = 0.3.
  if (!blowing_ || len <= 0) return 0;
  return glm::dot(direction(), d / len) * strength_;
}

void Wind::onStart() {
  blowing_ = kites::prefs::getInt(kites::prefs::key::kRealFight) == 1;
  if (blowing_) {
    aim();
    // Starts at the aim itself, so the match does not open with a wind easing up from zero.
    angle_ = aimAngle_;
    strength_ = aimStrength_;
  }
  for (eng::GameObject* c : clouds)
    if (c) c->setActive(blowing_);
  if (flag) flag->setActive(blowing_);
  // Each picture's rotation is stored before the first lean. lean rebuilds the tilt from it every
  // frame, so tilts never add up.
  if (blowing_)
    for (eng::GameObject* k : kites)
      if (eng::GameObject* p = k ? k->findChild("Kite Picture") : nullptr)
        leans_.push_back({k, p, p->transform().localRotation()});
  show();
}

void Wind::lean() {
  for (const Lean& l : leans_) {
    // A wind across the kite's face tips it toward where the wind goes.
    const float across = glm::dot(direction(), l.kite->transform().right());
    l.picture->transform().setLocalRotation(
        eng::angleAxis(-across * strength_ * leanDegrees, eng::kForward) * l.base);
  }
}

void Wind::aim() {
  eng::Engine& e = gameObject().engine();
  aimAngle_ = e.random().range(-eng::kPi, eng::kPi);
  aimStrength_ = e.random().range(0.3f, 1.0f);
  nextAim_ = e.gameTime() + kChangeSeconds;
}

void Wind::onUpdate() {
  if (!blowing_) return;
  eng::Engine& e = gameObject().engine();
  if (e.gameTime() >= nextAim_) aim();
  // Capped at 1 so that a long frame lands on the aim instead of overshooting it; at 1/60 s the
  // share is about 0.004.
  const float k = std::min(1.0f, kEase * e.deltaTime());
  // Takes the shorter way round: from 3 to -3 radians the difference is -6, which becomes about
  // +0.28.
  float turn = std::remainder(aimAngle_ - angle_, 2 * eng::kPi);
  angle_ += turn * k;
  strength_ += (aimStrength_ - strength_) * k;
  blow(e.deltaTime());
  lean();
  show();
}

void Wind::onTick() {
  if (!blowing_) return;
  const eng::Vec3 step =
      direction() * (strength_ * driftSpeed * gameObject().engine().fixedDeltaTime());
  // Strength 0.5 at the default drift speed moves a kite 0.01 units per 1/60 s tick.
  for (eng::GameObject* k : kites) {
    auto* body = k ? k->get<eng::RigidBody>() : nullptr;
    if (!body || body->isKinematic() || !k->activeInHierarchy()) continue;  // locked kites hold
    k->transform().setPosition(k->transform().position() + step);
  }
}

void Wind::blow(float dt) {
  const eng::Vec3 step = direction() * (strength_ * cloudSpeed * dt);
  for (eng::GameObject* c : clouds) {
    if (!c) continue;
    eng::Vec3 p = c->transform().position() + step;
    for (int axis : {0, 2}) {
      // Shifting by the whole span keeps the overshoot: around centre 0 with reach 90, 91 becomes
      // -89.
      if (p[axis] > cloudCentre[axis] + cloudReach) p[axis] -= 2 * cloudReach;
      if (p[axis] < cloudCentre[axis] - cloudReach) p[axis] += 2 * cloudReach;
    }
    c->transform().setPosition(p);
  }
  // The cloth runs along the flag's +x: turn that onto the wind, and let a light wind
  // leave it short.
  if (flag) flag->transform().setRotation(eng::euler(0, -angle_ * eng::kRad2Deg, 0));
  if (flagCloth) {
    eng::Vec3 s = flagCloth->transform().localScale();
    // From 0.96 at strength 0.3 to 1.8 at full. The position below moves by half the length, so
    // the cloth grows away from the pole end.
    const float len = 0.6f + 1.2f * strength_;
    flagCloth->transform().setLocalScale({len, s.y, s.z});
    flagCloth->transform().setLocalPosition(
        {len * 0.5f, flagCloth->transform().localPosition().y, 0});
  }
}

void Wind::show() {
  if (!indicator) return;
  indicator->gameObject().setActive(blowing_);
  if (!blowing_) return;
  const eng::Vec3 d = direction();
  const float side = viewCamera ? glm::dot(d, viewCamera->transform().right()) : d.x;
  const float depth = viewCamera ? glm::dot(d, viewCamera->transform().forward()) : d.z;
  // The factor stays just under 3 so that strength 1 gives three marks, not four; 0.3 gives one
  // and 0.5 gives two.
  const size_t n = 1 + static_cast<size_t>(strength_ * 2.99f);  // one to three marks
  // Below this the wind runs within about 20 degrees of a level camera's line of sight, where left
  // or right would say little.
  if (std::fabs(side) >= 0.35f) {
    const std::string wind = eng::Translations::getOr("fight_wind", "WIND");
    indicator->text =
        side < 0 ? std::string(n, '<') + " " + wind : wind + " " + std::string(n, '>');
  } else {
    indicator->text =
        (depth > 0 ? eng::Translations::getOr("fight_wind_away", "WIND AWAY")
                   : eng::Translations::getOr("fight_wind_toward", "WIND TOWARD YOU")) +
        " " + std::string(n, '*');
  }
}
